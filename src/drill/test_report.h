#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/calendar_clock.h"
#include "platform/disk_interface.h"

constexpr const char* RECORDS_FILE_NAME = "records.txt";
constexpr int NAME_CAPACITY = 256;

// Writes the end-of-test summary to console and appends the same figures as
// one nine-line block to the records file in the working directory. When
// the block cannot be put on the disk, one line on `errors` says so; the
// console is the same either way. The name holds at most NAME_CAPACITY - 1
// characters.
void write_test_report(std::FILE* console, std::FILE* errors, DiskInterface& disk, const char* student_name,
                       std::int32_t factor_bound, std::int32_t correct_count, CalendarTime start_time,
                       CalendarTime end_time, double elapsed_time);
