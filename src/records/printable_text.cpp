// Bytes from a file or a keyboard, such as a recorded name or a line of a
// settings file, are in no known encoding; these make text of them that a
// page, a terminal or a JSON reader can show.

#include "records/printable_text.h"

#include <algorithm>

namespace {

constexpr char REPLACEMENT[] = "\xEF\xBF\xBD";

bool is_continuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return byte >= low && byte <= high;
}

// Whether the bytes are all ASCII that is kept as it is, as most names are.
bool kept_whole(std::string_view bytes, bool controls_too) {
    return std::all_of(bytes.begin(), bytes.end(), [&](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x80 && (!controls_too || (byte >= 0x20 && byte != 0x7F));
    });
}

std::string replaced(std::string_view bytes, bool controls_too) {
    if (kept_whole(bytes, controls_too)) {
        return std::string(bytes);
    }
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const Utf8Character character = character_at(bytes, at);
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

Utf8Character character_at(std::string_view text, std::size_t at) {
    // `at` must lie inside the text, as the lead byte is read without a check.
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
        // The second byte's range is narrowed to shut out overlong forms (E0, F0), surrogates (ED)
        // and codes above 10FFFF (F4): ED A0 80 fails at A0, and becomes three replacements.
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
            // Only the good prefix is taken, at least one byte, so the byte that failed is read
            // again as a lead: E2 82 41 gives one replacement, then A.
            return {0, i, false};
        }
        code = code << 6 | (byte(i) & 0x3F);
    }
    return {code, length, true};
}

// The characters that can reorder or break a terminal's row are
// bidirectional embeddings, overrides and isolates, and the line and
// paragraph separators.
bool is_control(char32_t code) {
    // Tab and line feed count too.
    return code < 0x20 || (code >= 0x7F && code < 0xA0) || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069) || code == 0x2028 || code == 0x2029;
}

// The text as UTF-8, each byte sequence that is not valid UTF-8 replaced by
// U+FFFD.
std::string valid_utf8(std::string_view bytes) { return replaced(bytes, false); }

// The same, with control characters, bidirectional controls and line
// separators also replaced by U+FFFD, so that the text can neither move a
// terminal's cursor, reorder its row nor break a page.
std::string printable_text(std::string_view bytes) { return replaced(bytes, true); }

std::string_view printable_view(std::string_view bytes, std::string& room) {
    if (kept_whole(bytes, true)) {
        return bytes;
    }
    room = printable_text(bytes);
    return room;
}
