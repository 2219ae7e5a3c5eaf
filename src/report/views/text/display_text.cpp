#include "report/views/text/display_text.h"

#include <utf8proc.h>

#include <cstdint>

#include "records/printable_text.h"

namespace {

constexpr char ELLIPSIS[] = "\xE2\x80\xA6";

// Columns by Unicode's East Asian widths and emoji presentation: two for a
// wide character, none for a combining mark or a format character.
std::size_t width_of(char32_t code) {
    const int width = utf8proc_charwidth(static_cast<utf8proc_int32_t>(code));
    return width < 0 ? 1 : static_cast<std::size_t>(width);
}

}  // namespace

// Columns that valid UTF-8 text takes on a terminal: two for a wide
// character, none for a combining one.
std::size_t display_width(std::string_view text) {
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Character character = character_at(text, at);
        columns += character.valid ? width_of(character.code) : 1;
        at += character.length;
    }
    return columns;
}

// Valid UTF-8 text cut to at most `columns` columns, ending in "…" where it
// was cut.
std::string shortened(std::string_view text, std::size_t columns) {
    // Zero columns is settled here, so the `columns - 1` below cannot wrap round.
    if (display_width(text) <= columns || columns == 0) {
        return std::string(columns == 0 ? std::string_view() : text);
    }
    std::size_t used = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const Utf8Character character = character_at(text, at);
        const std::size_t width = character.valid ? width_of(character.code) : 1;
        // One column is held back for the ellipsis. Three wide characters cut to 4 columns leave
        // 3: the first takes 2, the second would make 4, so the result fills 3. A combining mark
        // adds nothing and stays with the letter before it.
        if (used + width > columns - 1) {
            break;
        }
        used += width;
        at += character.length;
    }
    return std::string(text.substr(0, at)) + ELLIPSIS;
}

// Pads valid UTF-8 text with blanks to `columns` columns, on the right for
// text read from the left and on the left for numbers.
std::string padded_right(std::string_view text, std::size_t columns) {
    const std::size_t width = display_width(text);
    // The comparison keeps the unsigned subtraction from wrapping; text already too wide comes
    // back uncut.
    return std::string(text) + std::string(width < columns ? columns - width : 0, ' ');
}

std::string padded_left(std::string_view text, std::size_t columns) {
    const std::size_t width = display_width(text);
    return std::string(width < columns ? columns - width : 0, ' ') + std::string(text);
}
