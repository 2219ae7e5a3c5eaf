#pragma once

#include <cstdint>
#include <functional>

// Whole seconds since 1970-01-01 00:00:00 UTC; 64 bits keep stamps and
// elapsed times right after 2038.
using CalendarTime = std::int64_t;

// The drill takes its clock from the caller, so a test can hold time still.
using Clock = std::function<CalendarTime()>;

constexpr int TIME_STAMP_LENGTH = 25;

CalendarTime read_clock();

// Local-time text of t, 25 characters ending in a line feed. The text lives
// in one buffer that the next call overwrites.
const char* time_stamp(CalendarTime t);

double elapsed_seconds(CalendarTime end, CalendarTime start);
