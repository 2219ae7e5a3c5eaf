#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "records/local_time.h"

// The fields of CSV and JSON rows, appended to rows.

// A text field as RFC 4180 has it, guarded where a spreadsheet would run it as a formula.
void append_csv_text(std::string_view text, std::string& rows);

// 2024-03-04T09:05:07, or with another character between day and time.
void append_iso_time(const LocalTime& time, char between, std::string& rows);

// Text as an exact JSON string that cannot drive a terminal.
void append_json_text(std::string_view text, std::string& rows);

// The time as a JSON string, or null for a time not known.
void append_json_time(const std::optional<LocalTime>& time, std::string& rows);
