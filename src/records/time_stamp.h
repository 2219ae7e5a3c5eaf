#pragma once

#include <cstdint>
#include <ctime>

#include "platform/calendar_clock.h"

// The local-time text that the console and the records show for a clock reading.

constexpr int TIME_STAMP_LENGTH = 25;
constexpr const char* TIME_STAMP_FORMAT = "%.3s %.3s %02d %02d:%02d:%02d %4d\n";
constexpr const char* WEEKDAY_NAMES = "SunMonTueWedThuFriSat";
constexpr const char* MONTH_NAMES = "JanFebMarAprMayJunJulAugSepOctNovDec";
// Stands in for a time the platform cannot show as local time.
constexpr const char* UNKNOWN_TIME_STAMP = "??? ??? ?? ??:??:?? ????\n";

// Local-time text of t, 25 characters with a line feed, in a buffer the next call overwrites.
const char* time_stamp(CalendarTime t);

// The stamp of a local time; false, with text untouched, outside the years 0 to 9999.
bool format_time_stamp(const std::tm& local, char (&text)[TIME_STAMP_LENGTH + 1]);

// Whole seconds from `start` to `end` of the monotonic clock; never below 0.
double elapsed_seconds(std::int64_t end, std::int64_t start);
