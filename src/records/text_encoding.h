#pragma once

#include <string_view>

// Text files as people save them: Notepad begins UTF-8 with a mark that
// says so, and may save UTF-16, which the programs do not read. Every text
// file the programs read passes here first.

constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr const char* SAVED_AS_UTF16 = "saved as UTF-16; save it as UTF-8";

// The text without a UTF-8 byte-order mark at its start.
std::string_view without_byte_order_mark(std::string_view text);

// Whether the text begins with a UTF-16 byte-order mark, of either order.
bool saved_as_utf16(std::string_view text);
