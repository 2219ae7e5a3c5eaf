#pragma once

#include <optional>
#include <string>
#include <string_view>

// Text files as people save them, with a byte-order mark or as UTF-16.

constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr const char* SAVED_AS_UTF16 = "saved as UTF-16; save it as UTF-8";

// The text without a UTF-8 byte-order mark at its start.
std::string_view without_byte_order_mark(std::string_view text);

// Whether the text begins with a UTF-16 byte-order mark, of either order.
bool saved_as_utf16(std::string_view text);

// The start of a text fed in pieces, held until it tells whether it begins with a mark.
class MarkedStart {
public:
    // Takes a piece; once the start is told, the text to parse, without the mark.
    std::optional<std::string_view> take(std::string_view piece, std::size_t& mark);
    bool told() const { return told_; }
    // What is held, where the text ended before its start was told.
    std::string_view held() const { return held_; }

private:
    std::string held_;
    bool told_ = false;
};
