#pragma once

#include <cstdint>
#include <optional>

// The integer at the start of text: leading white space, an optional sign,
// then decimal digits; anything after them is ignored. The value wraps
// modulo 2^32 into the signed 32-bit range instead of overflowing.
std::optional<std::int32_t> parse_integer(const char* text);
