#include "report/views/rows/row_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

#include "records/printable_text.h"

namespace {

// A spreadsheet runs a cell that begins with one of these as a formula.
bool could_run_as_formula(std::string_view text) {
    return !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
}

// Two digits of a date or a time.
void append_two_digits(int value, std::string& rows) {
    rows += static_cast<char>('0' + value / 10 % 10);
    rows += static_cast<char>('0' + value % 10);
}

}  // namespace

// A text field as RFC 4180 has it, kept byte for byte, with a quote before
// text a spreadsheet would run as a formula.
void append_csv_text(std::string_view text, std::string& rows) {
    const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos;
    if (quoted) {
        rows += '"';
    }
    if (could_run_as_formula(text)) {
        rows += '\'';
    }
    // Unquoted text holds no quote to double.
    if (!quoted) {
        rows += text;
        return;
    }
    for (const char c : text) {
        if (c == '"') {
            rows += '"';
        }
        rows += c;
    }
    rows += '"';
}

void append_iso_time(const LocalTime& time, char between, std::string& rows) {
    // The year goes in as two pairs, 2024 as 20 and 24, which holds for years 0 to 9999.
    append_two_digits(time.year / 100, rows);
    append_two_digits(time.year % 100, rows);
    rows += '-';
    append_two_digits(time.month, rows);
    rows += '-';
    append_two_digits(time.day, rows);
    rows += between;
    append_two_digits(time.hour, rows);
    rows += ':';
    append_two_digits(time.minute, rows);
    rows += ':';
    append_two_digits(time.second, rows);
}

// The library escapes the controls below U+0020 and leaves the rest as
// they are.
void append_json_text(std::string_view text, std::string& rows) {
    // Printable ASCII but the quote and the backslash is its own JSON text,
    // in quotes; most names are, and each file's name.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; })) {
        rows += '"';
        rows += text;
        rows += '"';
        return;
    }
    const std::string dumped = nlohmann::json(valid_utf8(text)).dump();
    if (std::all_of(dumped.begin(), dumped.end(), [](char c) { return static_cast<unsigned char>(c) < 0x7F; })) {
        rows += dumped;
        return;
    }
    for (std::size_t at = 0; at < dumped.size();) {
        const Utf8Character character = character_at(dumped, at);
        if (is_control(character.code)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(character.code));
            rows += escape;
        } else {
            rows.append(dumped, at, character.length);
        }
        at += character.length;
    }
}

void append_json_time(const std::optional<LocalTime>& time, std::string& rows) {
    if (time) {
        rows += '"';
        append_iso_time(*time, 'T', rows);
        rows += '"';
    } else {
        rows += "null";
    }
}
