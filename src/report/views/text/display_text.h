#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "records/printable_text.h"

// Text laid out in a terminal's columns.

// The columns that valid UTF-8 text takes on a terminal.
std::size_t display_width(std::string_view text);

// Valid UTF-8 text cut to at most `columns` columns, ending in "…" where it was cut.
std::string shortened(std::string_view text, std::size_t columns);

// Pads valid UTF-8 text with blanks to `columns` columns.
std::string padded_right(std::string_view text, std::size_t columns);
std::string padded_left(std::string_view text, std::size_t columns);
