#pragma once

#include <cstdint>
#include <ctime>

// Whole seconds since 1970-01-01 00:00:00 UTC; 64 bits keep stamps and
// elapsed times right after 2038.
using CalendarTime = std::int64_t;

// The programs take their clock from the caller, so a test can hold time
// still.
using Clock = CalendarTime (*)();

// The time of day from the system, in whole seconds.
CalendarTime read_clock();

// False when the platform cannot express t as local time.
bool to_local_time(CalendarTime t, std::tm& local);
