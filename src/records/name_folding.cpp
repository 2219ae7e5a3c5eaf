// Names as people write them: the same letters composed or decomposed, in
// either case, with blanks at the ends or doubled. Bytes that are not valid
// UTF-8 are left as they are, and are then never equal to a valid name.

#include "records/name_folding.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "records/ascii.h"

namespace {

bool is_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether the character that begins `text` is a blank (a tab, or a space
// of any width), and how many bytes it takes.
std::size_t blank_length(std::string_view text) {
    if (text.front() == '\t' || text.front() == ' ') {
        return 1;
    }
    utf8proc_int32_t code = 0;
    const auto length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                         static_cast<utf8proc_ssize_t>(text.size()), &code);
    return length > 0 && utf8proc_category(code) == UTF8PROC_CATEGORY_ZS ? static_cast<std::size_t>(length) : 0;
}

// Each run of blanks one space, none at the ends.
void append_with_single_blanks(std::string_view text, std::string& into) {
    bool blank_before = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t blank = blank_length(text.substr(at));
        if (blank > 0) {
            blank_before = true;
            at += blank;
            continue;
        }
        if (blank_before && !into.empty()) {
            into += ' ';
        }
        blank_before = false;
        into += text[at++];
    }
}

// The name mapped by utf8proc, or false where it is not valid UTF-8.
bool mapped(std::string_view name, utf8proc_option_t options, std::string& into) {
    utf8proc_uint8_t* result = nullptr;
    const auto length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(name.data()),
                                     static_cast<utf8proc_ssize_t>(name.size()), &result, options);
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(result, &std::free);
    if (length < 0) {
        return false;
    }
    into.assign(reinterpret_cast<const char*>(result), static_cast<std::size_t>(length));
    return true;
}

}  // namespace

// The name with its letters composed (NFC), so that é typed as one
// character or as e and an accent is the same name.
void compose_name(std::string_view recorded, std::string& composed) {
    if (is_ascii(recorded) ||
        !mapped(recorded, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE), composed)) {
        composed.assign(recorded);
    }
}

// The name composed, with case folded over the whole of Unicode, blanks at
// the ends dropped and each run of blanks made one space.
void fold_name(std::string_view recorded, std::string& folded) {
    thread_local std::string case_folded;
    if (is_ascii(recorded) ||
        !mapped(recorded, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD),
                case_folded)) {
        case_folded.assign(recorded);
        for (char& c : case_folded) {
            c = ascii_lower(c);
        }
    }
    folded.clear();
    append_with_single_blanks(case_folded, folded);
}

std::string_view trimmed_name(std::string_view recorded) {
    while (!recorded.empty() && blank_length(recorded) > 0) {
        recorded.remove_prefix(blank_length(recorded));
    }
    // A blank's last byte is never inside another character, so the end is
    // trimmed by looking back to where each blank begins.
    while (!recorded.empty()) {
        std::size_t begin = recorded.size() - 1;
        while (begin > 0 && (static_cast<unsigned char>(recorded[begin]) & 0xC0) == 0x80) {
            --begin;
        }
        const std::size_t blank = blank_length(recorded.substr(begin));
        if (blank == 0 || begin + blank != recorded.size()) {
            break;
        }
        recorded.remove_suffix(blank);
    }
    return recorded;
}

NameKeyFunction name_key_function(bool fold_names) { return fold_names ? fold_name : compose_name; }
