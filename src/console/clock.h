#pragma once

#include <cstdint>
#include <ctime>

// Whole seconds since 1970-01-01 00:00:00 UTC; 64 bits keep stamps and
// elapsed times right after 2038.
using CalendarTime = std::int64_t;

// The drill takes its clock from the caller, so a test can hold time still.
using Clock = CalendarTime (*)();

constexpr int TIME_STAMP_LENGTH = 25;
constexpr const char* TIME_STAMP_FORMAT = "%.3s %.3s %02d %02d:%02d:%02d %4d\n";
constexpr const char* WEEKDAY_NAMES = "SunMonTueWedThuFriSat";
constexpr const char* MONTH_NAMES = "JanFebMarAprMayJunJulAugSepOctNovDec";
// Stands in for a time the platform cannot show as local time.
constexpr const char* UNKNOWN_TIME_STAMP = "??? ??? ?? ??:??:?? ????\n";

CalendarTime read_clock();

// Local-time text of t, 25 characters ending in a line feed. The text lives
// in one buffer that the next call overwrites.
const char* time_stamp(CalendarTime t);

// The stamp of a local time; false, with text untouched, for a time outside
// the years 0 to 9999.
bool format_time_stamp(const std::tm& local, char (&text)[TIME_STAMP_LENGTH + 1]);

double elapsed_seconds(CalendarTime end, CalendarTime start);
