#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text that a page, a terminal or a JSON reader can show, made of bytes in no known encoding.

// One character of UTF-8 text, a bad sequence counting as one U+FFFD.
struct Utf8Character {
    char32_t code;
    std::size_t length;  // bytes taken
    bool valid;
};

Utf8Character character_at(std::string_view text, std::size_t at);

// The text as UTF-8, each invalid sequence replaced by U+FFFD.
std::string valid_utf8(std::string_view bytes);

// The same, with controls, bidirectional controls and line separators replaced by U+FFFD too.
std::string printable_text(std::string_view bytes);

// The same as printable_text, made in `room` only where it differs from the bytes, as it seldom does.
std::string_view printable_view(std::string_view bytes, std::string& room);

// Whether a character is one printable_text replaces.
bool is_control(char32_t code);
