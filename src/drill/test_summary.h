#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/calendar_clock.h"
#include "platform/disk_interface.h"
#include "records/answers_format.h"

constexpr int NAME_CAPACITY = 256;

// Where a test's report goes: the console, the records and answers files, and `errors`.
struct ReportPlace {
    std::FILE* console;
    std::FILE* errors;
    DiskInterface& disk;
    const char* records_path;
    const char* answers_path;  // null where no answers are kept
};

// A finished test, as the driver hands it over.
struct FinishedTest {
    const char* student_name;
    std::int32_t problems;
    std::int32_t factor_low;  // -factor_bound, or 1 for positive factors
    std::int32_t factor_bound;
    std::int32_t correct_count;
    CalendarTime start_time;
    CalendarTime end_time;
    double elapsed_time;
    const AnswerLine* answers;  // one for each problem
};

// Shows the end-of-test summary, then writes the test down in the records and answers files.
void write_test_report(const ReportPlace& place, const FinishedTest& test);
