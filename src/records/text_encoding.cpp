#include "records/text_encoding.h"

std::string_view without_byte_order_mark(std::string_view text) {
    return text.substr(0, UTF8_BYTE_ORDER_MARK.size()) == UTF8_BYTE_ORDER_MARK
               ? text.substr(UTF8_BYTE_ORDER_MARK.size())
               : text;
}

bool saved_as_utf16(std::string_view text) {
    const std::string_view first = text.substr(0, 2);
    return first == "\xFF\xFE" || first == "\xFE\xFF";
}
