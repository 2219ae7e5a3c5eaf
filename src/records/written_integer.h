#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "records/ascii.h"

// A whole number as the programs write it with %d or %lld: no plus, no leading zero, no -0.
template <typename Integer>
bool read_written_integer(std::string_view text, Integer& value) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    constexpr std::size_t MOST_DIGITS = 19;  // of a 64-bit magnitude
    if (digits.empty() || digits.size() > MOST_DIGITS || (digits[0] == '0' && text.size() > 1)) {
        return false;
    }
    std::uint64_t magnitude = 0;
    for (const char c : digits) {
        if (!is_ascii_digit(c)) {
            return false;
        }
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // Nineteen digits may run past 64 bits, which their text shows.
    if (digits.size() == MOST_DIGITS && digits > "9223372036854775808") {
        return false;
    }
    const std::uint64_t most = negative
                                   ? std::uint64_t{0} - static_cast<std::uint64_t>(std::numeric_limits<Integer>::min())
                                   : static_cast<std::uint64_t>(std::numeric_limits<Integer>::max());
    if (magnitude > most) {
        return false;
    }
    value = negative ? static_cast<Integer>(std::uint64_t{0} - magnitude) : static_cast<Integer>(magnitude);
    return true;
}
