#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "records/block_reader.h"

// The name a row shows as its student, and the spelling recorded where that may differ.
struct RowName {
    std::string_view student;
    bool with_recorded = false;
};

// Appends a test as one row of a per-test format; `source` is the file it was read from.
using RowWriter =
    std::function<void(const TestRecord& test, const RowName& name, const std::string& source, std::string& rows)>;

constexpr const char* CSV_HEADER =
    "student,start,end,elapsed_seconds,factor_bound,right,problems,percent,grade,score,source";
// Ends the header of CSV rows, as `name.with_recorded` has it.
std::string csv_header_end(bool with_recorded);

// Ends a row of CSV or JSON lines with the recorded spelling where it is asked for.
void append_csv_recorded(const RowName& name, std::string_view recorded, std::string& rows);
void append_jsonl_recorded(const RowName& name, std::string_view recorded, std::string& rows);

void append_csv_row(const TestRecord& test, const RowName& name, const std::string& source, std::string& rows);
void append_jsonl_row(const TestRecord& test, const RowName& name, const std::string& source, std::string& rows);
// How the tests view fits its width.
struct TestsLayout {
    bool wide;
    std::size_t name_columns;  // of a narrow layout
};

// The layout of a view `columns` wide; 0 for a file or a pipe, which fits 80.
TestsLayout tests_layout(std::size_t columns);

// The tests view shows no source.
void append_tests_row(const TestRecord& test, const RowName& name, const TestsLayout& layout, std::string& rows);

// A test's seconds in a column: in plain decimal where that fits, else as recorded.
std::string seconds_shown(const DecimalSeconds& elapsed);

// The heading of the `tests` view's rows.
std::string tests_heading(const TestsLayout& layout);

// 2024-03-04T09:05:07, `between` day and time; empty for a time not known.
std::string iso_time(const std::optional<LocalTime>& time, char between = 'T');

std::string iso_date(std::int64_t day_number);
// The day of a test that started at `start_seconds`, or "a day not known".
std::string day_of_start(std::int64_t start_seconds);

// A factor range as the records write it: [-12,12], or [1,9] for positive factors.
std::string range_text(std::int32_t low, std::int32_t high);
