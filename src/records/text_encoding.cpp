// Text files as people save them: Notepad begins UTF-8 with a mark that
// says so, and may save UTF-16, which the programs do not read. Every text
// file the programs read passes here first.

#include "records/text_encoding.h"

#include <cstddef>

std::string_view without_byte_order_mark(std::string_view text) {
    return text.substr(0, UTF8_BYTE_ORDER_MARK.size()) == UTF8_BYTE_ORDER_MARK
               ? text.substr(UTF8_BYTE_ORDER_MARK.size())
               : text;
}

bool saved_as_utf16(std::string_view text) {
    const std::string_view first = text.substr(0, 2);
    return first == "\xFF\xFE" || first == "\xFE\xFF";
}

// Takes a piece; once the start is told, the text to parse, without the
// mark, whose length goes to `mark`.
std::optional<std::string_view> MarkedStart::take(std::string_view piece, std::size_t& mark) {
    held_.append(piece);
    const std::string_view held = held_;
    // One or two bytes that match the mark so far may still become it, so they wait; a first byte
    // "a" is told at once.
    if (held.size() < UTF8_BYTE_ORDER_MARK.size() && UTF8_BYTE_ORDER_MARK.substr(0, held.size()) == held) {
        return std::nullopt;
    }
    told_ = true;
    mark = held.size() - without_byte_order_mark(held).size();
    return held.substr(mark);
}
