#include "console/integer_input.h"

#include <cstring>

#include "records/ascii.h"

namespace {

// strchr also finds the terminator, so without the first test the skipping loop would run past the
// text's end.
bool is_white_space(char c) { return c != '\0' && std::strchr(" \t\n\v\f\r", c) != nullptr; }

}  // namespace

// The integer at the start of text: leading white space, an optional sign,
// then decimal digits; anything after them is ignored. The value wraps
// modulo 2^32 into the signed 32-bit range instead of overflowing.
std::optional<std::int32_t> parse_integer(const char* text) {
    while (is_white_space(*text)) {
        ++text;
    }
    const bool negative = *text == '-';
    if (*text == '+' || *text == '-') {
        ++text;
    }
    if (!is_ascii_digit(*text)) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (; is_ascii_digit(*text); ++text) {
        value = value * 10U + static_cast<std::uint32_t>(*text - '0');
    }
    if (negative) {
        // Negating while unsigned lets -2147483648 come out exactly.
        value = 0U - value;
    }
    return static_cast<std::int32_t>(value);
}
