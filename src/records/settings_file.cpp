// The class's settings files, as both programs read them: lines of
// `key = value`, blanks around either dropped; a line that begins with "#"
// or ";" is a comment.

#include "records/settings_file.h"

#include <cerrno>

#include "records/ascii.h"
#include "records/printable_text.h"
#include "records/text_file.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

// A file that is not there gives no settings, and trouble only where it
// `must_exist`. A file is read as the class's other text files are.
SettingsFile read_settings_file(DiskInterface& disk, const char* path, bool must_exist) {
    SettingsFile file;
    const TextFile text_file = read_text_file(disk, path, "a settings file");
    // Asked before the trouble, which a missing file has too.
    if (text_file.error == ENOENT && !must_exist) {
        return file;
    }
    if (!text_file.trouble.empty()) {
        file.trouble = std::string(path) + ": " + text_file.trouble;
        return file;
    }
    file.found = true;
    std::string_view text = text_file.text;
    // A line is a line whatever its length.
    for (int number = 1; !text.empty(); ++number) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';') {
            continue;
        }
        const std::string place = std::string(path) + ":" + std::to_string(number);
        // The first = divides, so "a = b=c" gives the key "a" and the value "b=c". An empty key or
        // value is taken as it is.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            file.trouble = place + ": not a setting of the form key = value: " + printable_text(std::string(line));
            // One bad line empties the whole list, so that no caller works with half a file;
            // `found` stays true.
            file.settings.clear();
            return file;
        }
        file.settings.push_back(
            {std::string(trimmed(line.substr(0, equals))), std::string(trimmed(line.substr(equals + 1))), place});
    }
    return file;
}

// A whole number from low to high, written with digits alone, blanks around
// it allowed.
std::optional<std::int32_t> whole_number_in(std::string_view text, std::int32_t low, std::int32_t high) {
    text = trimmed(text);
    // Nine digits make at most 999999999, so the sum below cannot overflow 32 bits. Leading zeros
    // count towards the nine.
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    for (const char c : text) {
        if (!is_ascii_digit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value >= low && value <= high ? std::optional<std::int32_t>(value) : std::nullopt;
}

// The fluency limit: seconds to a tenth, such as 3 or 2.5, from 0.1 to
// 3600, in tenths.
std::optional<std::int32_t> fluent_tenths_in(std::string_view text) {
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) {
        const auto seconds = whole_number_in(text, 0, 3600);
        return seconds && *seconds > 0 ? std::optional<std::int32_t>(*seconds * 10) : std::nullopt;
    }
    // "2.5" gives 2 * 10 + 5 = 25, and ".5" gives 5.
    const auto seconds = point == 0 ? std::optional<std::int32_t>(0) : whole_number_in(text.substr(0, point), 0, 3600);
    const std::string_view tenth_text = text.substr(point + 1);
    const auto tenth = whole_number_in(tenth_text, 0, 9);
    // The length is checked as well, because whole_number_in would read "05" as 5 and so take 2.05
    // for 2.5.
    if (!seconds || !tenth || tenth_text.size() != 1) {
        return std::nullopt;
    }
    const std::int32_t tenths = *seconds * 10 + *tenth;
    // Both ends are checked again on the sum: 0.0 gives 0 and 3600.1 gives 36001, and both are
    // refused.
    return tenths >= 1 && tenths <= 36000 ? std::optional<std::int32_t>(tenths) : std::nullopt;
}
