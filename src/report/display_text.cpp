#include "report/display_text.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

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
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    std::size_t length = 0;
    char32_t code = 0;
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
        if (at + i >= text.size() || !is_continuation(byte(i), second ? low : 0x80, second ? high : 0xBF)) {
            return {0, i, false};
        }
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

struct Range {
    char32_t first;
    char32_t last;
};

bool in_ranges(char32_t code, const Range* begin, const Range* end) {
    const Range* found =
        std::lower_bound(begin, end, code, [](const Range& range, char32_t value) { return range.last < value; });
    return found != end && code >= found->first && code <= found->last;
}

// Combining marks and format characters, which take no column of their own.
constexpr Range ZERO_WIDTH[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},   {0x05C4, 0x05C5},
    {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC},   {0x06DF, 0x06E4},
    {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0711, 0x0711}, {0x0730, 0x074A}, {0x0900, 0x0902},   {0x093A, 0x093A},
    {0x093C, 0x093C}, {0x0941, 0x0948}, {0x094D, 0x094D}, {0x0951, 0x0957}, {0x0E31, 0x0E31},   {0x0E34, 0x0E3A},
    {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x202A, 0x202E},   {0x2060, 0x2064},
    {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

// East Asian wide and full-width characters, and the emoji shown wide.
constexpr Range DOUBLE_WIDTH[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4}, {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF},
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251},
    {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

std::size_t width_of(char32_t code) {
    if (in_ranges(code, std::begin(ZERO_WIDTH), std::end(ZERO_WIDTH))) {
        return 0;
    }
    return in_ranges(code, std::begin(DOUBLE_WIDTH), std::end(DOUBLE_WIDTH)) ? 2 : 1;
}

std::string replaced(std::string_view bytes, bool controls_too) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const Decoded character = decode(bytes, at);
        if (character.valid && !(controls_too && is_control(character.code))) {
            text.append(bytes.substr(at, character.length));
        } else {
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
    if (display_width(text) <= columns || columns == 0) {
        return std::string(columns == 0 ? std::string_view() : text);
    }
    std::size_t used = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const Decoded character = decode(text, at);
        const std::size_t width = character.valid ? width_of(character.code) : 1;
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
    return std::string(text) + std::string(width < columns ? columns - width : 0, ' ');
}

std::string padded_left(std::string_view text, std::size_t columns) {
    const std::size_t width = display_width(text);
    return std::string(width < columns ? columns - width : 0, ' ') + std::string(text);
}
