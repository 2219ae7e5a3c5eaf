#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/calendar_clock.h"
#include "platform/disk_interface.h"
#include "records/answers_format.h"

constexpr int NAME_CAPACITY = 256;

// Where a test's report goes: the summary to the console, the block to the
// records file on a disk, and a line to `errors` when the block could not
// be put on the disk.
struct ReportPlace {
    std::FILE* console;
    std::FILE* errors;
    DiskInterface& disk;
    const char* records_path;
    const char* answers_path;  // null where no answers are kept
};

// A finished test, as the driver hands it over. The name holds at most
// NAME_CAPACITY - 1 characters.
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

// Writes the end-of-test summary to the console and appends the same
// figures as one nine-line block to the records file, then the test's
// answers to the answers file, under the same lock. The console is the
// same whether or not they reached the disk.
void write_test_report(const ReportPlace& place, const FinishedTest& test);
