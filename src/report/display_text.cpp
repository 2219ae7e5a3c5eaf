/*
 * Turns bytes in no known encoding into valid UTF-8, measures such text in terminal columns, and
 * cuts or pads it to a number of columns. The walks over text share one step: decode reads the
 * character at an offset and says how many bytes it took, and the caller moves on by that length.
 * The length is at least one even for a bad sequence, so the loops end. Cutting and padding count
 * columns, not bytes, so names with accents or wide characters still line up.
 */
#include "report/display_text.h"

#include <utf8proc.h>

#include <cstdint>

namespace {

constexpr char REPLACEMENT[] = "\xEF\xBF\xBD";
constexpr char ELLIPSIS[] = "\xE2\x80\xA6";

struct Decoded {
    char32_t code;
    std::size_t length;  // bytes taken; a bad sequence takes its valid prefix
    bool valid;
};

bool is_continuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return byte >= low && byte <= high;
}

// One character, by the Unicode rules for the longest valid prefix, so that a
// bad sequence becomes exactly one U+FFFD.
Decoded decode(std::string_view text, std::size_t at) {
    // Offsets count from `at`, which must lie inside the text, since the lead byte is read without
    // a check.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    std::size_t length = 0;
    char32_t code = 0;
    // The range allowed for the second byte. It is narrowed after E0 and F0 to refuse overlong
    // forms, after ED to refuse surrogates, and after F4 to refuse codes above U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {0, 1, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const bool second = i == 1;
        // A byte that does not fit is left for the next call. For E2 82 41 the loop stops at i =
        // 2, so E2 82 is one bad sequence and 41 is then read as "A".
        if (at + i >= text.size() || !is_continuation(byte(i), second ? low : 0x80, second ? high : 0xBF)) {
            return {0, i, false};
        }
        // Each continuation byte adds its low six bits: C3 A9 gives 3 << 6 | 0x29, which is
        // U+00E9.
        code = code << 6 | (byte(i) & 0x3F);
    }
    return {code, length, true};
}

// Controls, and the characters that can reorder or break a terminal's row:
// bidirectional embeddings, overrides and isolates, and the line and
// paragraph separators.
bool is_control(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code < 0xA0) || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069) || code == 0x2028 || code == 0x2029;
}

// Columns by Unicode's East Asian widths and emoji presentation: two for a
// wide character, none for a combining mark or a format character.
std::size_t width_of(char32_t code) {
    const int width = utf8proc_charwidth(static_cast<utf8proc_int32_t>(code));
    return width < 0 ? 1 : static_cast<std::size_t>(width);
}

std::string replaced(std::string_view bytes, bool controls_too) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const Decoded character = decode(bytes, at);
        if (character.valid && !(controls_too && is_control(character.code))) {
            text.append(bytes.substr(at, character.length));
        } else {
            // The mark takes three bytes, so the result can outgrow the room reserved from the
            // input's size.
            text += REPLACEMENT;
        }
        at += character.length;
    }
    return text;
}

}  // namespace

std::string valid_utf8(std::string_view bytes) { return replaced(bytes, false); }

std::string printable_text(std::string_view bytes) { return replaced(bytes, true); }

std::size_t display_width(std::string_view text) {
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Decoded character = decode(text, at);
        columns += character.valid ? width_of(character.code) : 1;
        at += character.length;
    }
    return columns;
}

std::string shortened(std::string_view text, std::size_t columns) {
    // With no columns even the ellipsis has no room, so the result is empty.
    if (display_width(text) <= columns || columns == 0) {
        return std::string(columns == 0 ? std::string_view() : text);
    }
    std::size_t used = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const Decoded character = decode(text, at);
        const std::size_t width = character.valid ? width_of(character.code) : 1;
        // One column is kept for the ellipsis: "abcdef" cut to 4 stops before "d" and gives
        // "abc…". A wide character that does not fit leaves the result a column short, while a
        // combining mark adds nothing and stays with its letter.
        if (used + width > columns - 1) {
            break;
        }
        used += width;
        at += character.length;
    }
    return std::string(text.substr(0, at)) + ELLIPSIS;
}

std::string padded_right(std::string_view text, std::size_t columns) {
    const std::size_t width = display_width(text);
    // The comparison keeps the unsigned subtraction from wrapping round; text that is already too
    // wide comes back whole.
    return std::string(text) + std::string(width < columns ? columns - width : 0, ' ');
}

std::string padded_left(std::string_view text, std::size_t columns) {
    const std::size_t width = display_width(text);
    return std::string(width < columns ? columns - width : 0, ' ') + std::string(text);
}
