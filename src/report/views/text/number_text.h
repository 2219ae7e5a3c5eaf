#pragma once

#include <cstdint>
#include <string>

// Numbers as the report's views write them.

void append_number(std::int64_t value, std::string& text);

// A coordinate to a tenth, as the page's drawings take it: 34, 34.5.
void append_tenths(double value, std::string& text);
std::string tenths(double value);

// A mean percentage to one decimal.
std::string one_decimal(double value);

// "1 test", "2 tests": the count with the word that goes with it.
std::string counted(std::int64_t count, const char* one, const char* more);

// Seconds given in tenths or hundredths, as exactly as they are known: 2.4, 2.45.
void append_seconds_in_tenths(std::int64_t tenths, std::string& text);
std::string seconds_in_hundredths(std::int64_t hundredths);
// The same to a tenth, halves up, as the views show every time: 1.45 is 1.5.
std::string seconds_to_a_tenth(std::int64_t hundredths);
