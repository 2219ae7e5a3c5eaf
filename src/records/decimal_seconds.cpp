// An elapsed time as its block writes it, %g's decimal text of at most six
// significant digits, kept exactly: digits times a power of ten. Sums of
// such times are exact too, so that they come out the same whatever order
// or pieces the tests are read in.

#include "records/decimal_seconds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "records/ascii.h"

namespace {

constexpr int SIGNIFICANT_DIGITS = 6;
constexpr std::size_t LONGEST_TEXT = 32;

int digit_count(std::int64_t value) {
    int count = 1;
    for (value = value < 0 ? -value : value; value >= 10; value /= 10) {
        ++count;
    }
    return count;
}

// The digits of the text, without sign, point or exponent, and the power of
// ten of the last of them.
std::optional<DecimalSeconds> split_decimal(std::string_view text) {
    DecimalSeconds read;
    std::size_t at = text[0] == '-' ? 1 : 0;
    bool after_point = false;
    for (; at < text.size() && text[at] != 'e'; ++at) {
        if (text[at] == '.') {
            after_point = true;
            continue;
        }
        if (!is_ascii_digit(text[at]) || read.digits > 99999999) {
            return std::nullopt;
        }
        read.digits = read.digits * 10 + (text[at] - '0');
        read.exponent -= after_point ? 1 : 0;
    }
    if (at < text.size()) {
        read.exponent += std::atoi(std::string(text.substr(at + 1)).c_str());
    }
    if (text[0] == '-') {
        read.digits = -read.digits;
    }
    return read;
}

// Carries the places into digits 0 to 9; false when what is left to carry
// past the top is below zero, so that the sum is negative.
bool carried_into_digits(const std::vector<std::int64_t>& places, std::vector<int>& row) {
    row.assign(places.size(), 0);
    std::int64_t carry = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const std::int64_t value = places[i] + carry;
        const std::int64_t digit = (value % 10 + 10) % 10;
        row[i] = static_cast<int>(digit);
        carry = (value - digit) / 10;
    }
    for (; carry > 0; carry /= 10) {
        row.push_back(static_cast<int>(carry % 10));
    }
    return carry == 0;
}

// Digits from the top down, without leading zeros before the point or
// trailing zeros after it; row[i] is the digit of 10^(lowest + i).
std::string written_digits(const std::vector<int>& row, int lowest) {
    const auto digit_at = [&](int power) {
        const int index = power - lowest;
        return index >= 0 && index < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(index)] : 0;
    };
    int top = lowest + static_cast<int>(row.size()) - 1;
    while (top > 0 && digit_at(top) == 0) {
        --top;
    }
    int bottom = std::min(lowest, 0);
    while (bottom < 0 && digit_at(bottom) == 0) {
        ++bottom;
    }
    std::string text;
    for (int power = std::max(top, 0); power >= bottom; --power) {
        if (power == -1) {
            text += '.';
        }
        text += static_cast<char>('0' + digit_at(power));
    }
    return text;
}

}  // namespace

// Half a unit of the sixth significant digit: how far from the text the
// time that %g rounded to it may have been.
double DecimalSeconds::rounding() const {
    if (digits == 0) {
        return 0.0;
    }
    const int leading_exponent = exponent + digit_count(digits) - 1;
    return 0.5 * std::pow(10.0, leading_exponent - (SIGNIFICANT_DIGITS - 1));
}

namespace {

// A whole number of at most six digits, as %g writes every time the drill
// measures below a million seconds; none for any other text.
std::optional<DecimalSeconds> whole_seconds(std::string_view text) {
    const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::string_view digits = text.substr(sign);
    if (digits.empty() || digits.size() > SIGNIFICANT_DIGITS || (digits[0] == '0' && text.size() > 1)) {
        return std::nullopt;
    }
    DecimalSeconds read;
    for (const char c : digits) {
        if (!is_ascii_digit(c)) {
            return std::nullopt;
        }
        read.digits = read.digits * 10 + (c - '0');
    }
    read.digits = sign == 1 ? -read.digits : read.digits;
    return read;
}

}  // namespace

// strtod finds the nearest double to the text, and %g must give the text back
// from it: then the text is exactly what the drill writes for that time. The
// drill's usual times are read without that round trip.
std::optional<DecimalSeconds> read_decimal_seconds(std::string_view text, double& value) {
    if (const std::optional<DecimalSeconds> whole = whole_seconds(text)) {
        value = static_cast<double>(whole->digits);
        return whole;
    }
    if (text.empty() || text.size() >= LONGEST_TEXT) {
        return std::nullopt;
    }
    char terminated[LONGEST_TEXT];
    text.copy(terminated, text.size());
    terminated[text.size()] = '\0';
    char* end = nullptr;
    const double read = std::strtod(terminated, &end);
    if (end != terminated + text.size() || !std::isfinite(read)) {
        return std::nullopt;
    }
    char written[LONGEST_TEXT + 8];
    const int length = std::snprintf(written, sizeof written, "%g", read);
    if (length <= 0 || text != std::string_view(written, static_cast<std::size_t>(length))) {
        return std::nullopt;
    }
    value = read;
    return split_decimal(text);
}

void DecimalSum::add_digits(int exponent, std::int64_t digits) {
    const auto at = std::lower_bound(digits_by_exponent_.begin(), digits_by_exponent_.end(), exponent,
                                     [](const std::pair<int, std::int64_t>& entry, int e) { return entry.first < e; });
    if (at != digits_by_exponent_.end() && at->first == exponent) {
        at->second += digits;
    } else {
        digits_by_exponent_.insert(at, {exponent, digits});
    }
}

// Whole seconds, nearly every time there is, are summed apart from the list.
void DecimalSum::add(const DecimalSeconds& seconds) {
    if (seconds.exponent == 0) {
        whole_seconds_ += seconds.digits;
    } else if (seconds.digits != 0) {
        add_digits(seconds.exponent, seconds.digits);
    }
}

void DecimalSum::add(const DecimalSum& other) {
    whole_seconds_ += other.whole_seconds_;
    for (const auto& [exponent, digits] : other.digits_by_exponent_) {
        add_digits(exponent, digits);
    }
}

// Each power's digits are added into one row of decimal places, from the
// lowest power up; a sum below zero is written as its negation after a
// minus sign.
std::string DecimalSum::text() const {
    std::map<int, std::int64_t> all(digits_by_exponent_.begin(), digits_by_exponent_.end());
    if (whole_seconds_ != 0) {
        all[0] += whole_seconds_;
    }
    if (all.empty()) {
        return "0";
    }
    const int lowest = all.begin()->first;
    std::vector<std::int64_t> places;  // places[i] counts units of 10^(lowest + i)
    for (const auto& [exponent, digits] : all) {
        std::size_t place = static_cast<std::size_t>(exponent - lowest);
        for (std::int64_t rest = digits; rest != 0; rest /= 10, ++place) {
            if (place >= places.size()) {
                places.resize(place + 1, 0);
            }
            places[place] += rest % 10;
        }
    }
    std::vector<int> row;
    bool negative = !carried_into_digits(places, row);
    if (negative) {
        for (std::int64_t& place : places) {
            place = -place;
        }
        carried_into_digits(places, row);
    }
    return (negative ? "-" : "") + written_digits(row, lowest);
}

// Written straight from the digits: a table of a million tests writes this
// for every row.
std::string plain_text(const DecimalSeconds& seconds) {
    std::string text = std::to_string(seconds.digits < 0 ? -seconds.digits : seconds.digits);
    if (seconds.digits == 0) {
        return text;
    }
    if (seconds.exponent > 0) {
        text.append(static_cast<std::size_t>(seconds.exponent), '0');
    } else if (seconds.exponent < 0) {
        const std::size_t decimals = static_cast<std::size_t>(-seconds.exponent);
        if (text.size() <= decimals) {
            text.insert(0, decimals - text.size() + 1, '0');
        }
        text.insert(text.size() - decimals, 1, '.');
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return seconds.digits < 0 ? "-" + text : text;
}

namespace {

// Adds one to a row of decimal digits; false where it carries past the top.
bool incremented(std::string& digits) {
    for (auto at = digits.rbegin(); at != digits.rend(); ++at) {
        if (*at != '9') {
            ++*at;
            return true;
        }
        *at = '0';
    }
    return false;
}

// The digits, rounded to the first SIGNIFICANT_DIGITS of them, and the
// power of ten of the first.
std::string rounded_digits(std::string digits, std::int64_t& leading_power) {
    if (digits.size() > SIGNIFICANT_DIGITS) {
        const std::string rest = digits.substr(SIGNIFICANT_DIGITS);
        digits.resize(SIGNIFICANT_DIGITS);
        const bool beyond_half = rest.find_first_not_of('0', 1) != std::string::npos;
        const bool up = rest[0] > '5' || (rest[0] == '5' && (beyond_half || (digits.back() - '0') % 2 == 1));
        if (up && !incremented(digits)) {
            digits = "1" + digits.substr(0, SIGNIFICANT_DIGITS - 1);
            ++leading_power;
        }
    }
    digits.erase(std::max<std::size_t>(digits.find_last_not_of('0') + 1, 1));
    return digits;
}

}  // namespace

// A number in plain decimal, such as 190.00001, as %g writes a double: six
// significant digits, the sixth rounded half to even, and the exponent form
// below 0.0001 and from 1000000.
std::string g_form(std::string_view plain) {
    const bool negative = !plain.empty() && plain[0] == '-';
    const std::string_view unsigned_text = plain.substr(negative ? 1 : 0);
    const std::size_t point = unsigned_text.find('.');
    std::string digits(unsigned_text.substr(0, point));
    const std::size_t whole_places = digits.size();
    if (point != std::string_view::npos) {
        digits += unsigned_text.substr(point + 1);
    }
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return "0";
    }
    std::int64_t leading_power = static_cast<std::int64_t>(whole_places) - static_cast<std::int64_t>(first) - 1;
    digits = rounded_digits(digits.substr(first), leading_power);
    std::string text = negative ? "-" : "";
    if (leading_power < -4 || leading_power >= SIGNIFICANT_DIGITS) {
        text += digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") + "e" +
                (leading_power < 0 ? "-" : "+");
        const std::int64_t magnitude = leading_power < 0 ? -leading_power : leading_power;
        return text + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
    }
    if (leading_power < 0) {
        return text + "0." + std::string(static_cast<std::size_t>(-leading_power - 1), '0') + digits;
    }
    const auto whole = static_cast<std::size_t>(leading_power + 1);
    if (digits.size() <= whole) {
        return text + digits + std::string(whole - digits.size(), '0');
    }
    return text + digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string text_within(const DecimalSeconds& seconds, std::size_t columns) {
    std::string text = plain_text(seconds);
    return text.size() <= columns ? text : g_form(text);
}

std::string DecimalSum::text_within(std::size_t columns) const {
    std::string plain = text();
    return plain.size() <= columns ? plain : g_form(plain);
}
