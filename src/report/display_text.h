#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Recorded names are bytes as typed, in no known encoding; these turn them
// into text a page, a terminal or a JSON reader can show.

// The text as UTF-8, each byte sequence that is not valid UTF-8 replaced by
// U+FFFD.
std::string valid_utf8(std::string_view bytes);

// The same, with control characters, bidirectional controls and line
// separators also replaced by U+FFFD, so that a name can neither move a
// terminal's cursor, reorder its row nor break a page.
std::string printable_text(std::string_view bytes);

// Columns that valid UTF-8 text takes on a terminal: two for a wide
// character, none for a combining one.
std::size_t display_width(std::string_view text);

// Valid UTF-8 text cut to at most `columns` columns, ending in "…" where it
// was cut.
std::string shortened(std::string_view text, std::size_t columns);

// Pads valid UTF-8 text with blanks to `columns` columns, on the right for
// text read from the left and on the left for numbers.
std::string padded_right(std::string_view text, std::size_t columns);
std::string padded_left(std::string_view text, std::size_t columns);
