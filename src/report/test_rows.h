#pragma once

#include <optional>
#include <string>

#include "records/block_reader.h"

// Each test as one row of the per-test formats, appended to rows; `source`
// is the file it was read from, as named.
using RowWriter = void (*)(const TestRecord& test, const std::string& source, std::string& rows);

constexpr const char* CSV_HEADER =
    "student,start,end,elapsed_seconds,factor_bound,right,problems,percent,grade,score,source\r\n";

void append_csv_row(const TestRecord& test, const std::string& source, std::string& rows);
void append_jsonl_row(const TestRecord& test, const std::string& source, std::string& rows);
// The tests view shows no source.
void append_tests_row(const TestRecord& test, const std::string& source, std::string& rows);

// The heading of the `tests` view's rows.
std::string tests_heading();

// 2024-03-04T09:05:07, or with another character between day and time; an
// empty text for a time not known.
std::string iso_time(const std::optional<LocalTime>& time, char between = 'T');

std::string iso_date(std::int64_t day_number);

// A factor range as the records write it: [-12,12], or [1,9] for positive
// factors.
std::string range_text(std::int32_t low, std::int32_t high);
