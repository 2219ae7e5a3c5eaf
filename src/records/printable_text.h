#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Bytes from a file or a keyboard, such as a recorded name or a line of a
// settings file, are in no known encoding; these make text of them that a
// page, a terminal or a JSON reader can show.

// One character of UTF-8 text, by the Unicode rule of the longest valid
// prefix, so that a bad sequence counts as exactly one U+FFFD.
struct Utf8Character {
    char32_t code;
    std::size_t length;  // bytes taken
    bool valid;
};

Utf8Character character_at(std::string_view text, std::size_t at);

// The text as UTF-8, each byte sequence that is not valid UTF-8 replaced by
// U+FFFD.
std::string valid_utf8(std::string_view bytes);

// The same, with control characters, bidirectional controls and line
// separators also replaced by U+FFFD, so that the text can neither move a
// terminal's cursor, reorder its row nor break a page.
std::string printable_text(std::string_view bytes);

// Whether a character is one printable_text replaces.
bool is_control(char32_t code);
