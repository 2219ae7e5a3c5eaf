#pragma once

#include <cstdint>
#include <optional>

// The integer at the start of text, as the drill reads an answer; it wraps into 32 bits.
std::optional<std::int32_t> parse_integer(const char* text);
