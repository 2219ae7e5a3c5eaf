#include "report/views/text/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

void append_number(std::int64_t value, std::string& text) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    // to_chars writes no terminating zero, so the end it returns sets the length.
    text.append(digits, written.ptr);
}

// A page draws thousands of coordinates, so they are written without the
// cost of %f.
void append_tenths(double value, std::string& text) {
    // Rounding comes before the sign is looked at, so -0.04 becomes 0 and is written "0" without a
    // minus. 34.25 becomes 343 and is written 34.3.
    long long tenths = std::llround(value * 10);
    if (tenths < 0) {
        text += '-';
        tenths = -tenths;
    }
    append_number(tenths / 10, text);
    // A whole number needs no tenths, and a page of many drawings is smaller.
    if (tenths % 10 != 0) {
        text += '.';
        text += static_cast<char>('0' + tenths % 10);
    }
}

std::string tenths(double value) {
    std::string text;
    append_tenths(value, text);
    return text;
}

std::string one_decimal(double value) {
    char text[32];
    // Unlike tenths(), this keeps a zero decimal: 50 is written 50.0.
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string counted(std::int64_t count, const char* one, const char* more) {
    // Only 1 takes the singular, so 0 reads "0 tests". The words bring their own leading blank.
    return std::to_string(count) + (count == 1 ? one : more);
}

// Seconds given in tenths or hundredths, as exactly as they are known:
// 2.4, 2.45.
void append_seconds_in_tenths(std::int64_t tenths, std::string& text) {
    append_number(tenths / 10, text);
    text += '.';
    // The tenth is written even when it is 0, so 30 gives 3.0. The value must not be negative, as
    // the remainder would then fall below the digit 0.
    text += static_cast<char>('0' + tenths % 10);
}

std::string seconds_to_a_tenth(std::int64_t hundredths) {
    std::string text;
    // Adding 5 before the division rounds: 144 gives 14, or 1.4, and 996 carries over to 100, or
    // 10.0.
    append_seconds_in_tenths((hundredths + 5) / 10, text);
    return text;
}

std::string seconds_in_hundredths(std::int64_t hundredths) {
    std::string text;
    // A last digit of 0 is dropped, so 240 is written 2.4. Otherwise both digits are, which keeps
    // the zero in 205: 2, then 20 % 10, then 5, for 2.05.
    if (hundredths % 10 == 0) {
        append_seconds_in_tenths(hundredths / 10, text);
        return text;
    }
    append_number(hundredths / 100, text);
    text += '.';
    text += static_cast<char>('0' + hundredths / 10 % 10);
    text += static_cast<char>('0' + hundredths % 10);
    return text;
}
