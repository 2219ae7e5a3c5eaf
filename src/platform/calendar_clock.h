#pragma once

#include <cstdint>
#include <ctime>

// Whole seconds since 1970-01-01 00:00:00 UTC, in 64 bits.
using CalendarTime = std::int64_t;

// The time of day, which the programs take from their caller.
using Clock = CalendarTime (*)();

// The time of day from the system, in whole seconds.
CalendarTime read_clock();

// False when the platform cannot express t as local time.
bool to_local_time(CalendarTime t, std::tm& local);
