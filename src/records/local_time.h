#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "records/time_stamp.h"

// A local wall-clock time as a stamp shows it; no zone is known or applied.
struct LocalTime {
    std::int32_t year;
    int month;  // 1 to 12
    int day;
    int hour;
    int minute;
    int second;
};

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t day_number(std::int32_t year, int month, int day);

// Seconds from 1970 to a local time read as if it were UTC: a number that orders times.
std::int64_t wall_clock_seconds(const LocalTime& time);

// Whether two times are one: written alike, or alike in wall_clock_seconds.
bool same_wall_clock(const LocalTime& a, const LocalTime& b);

// The day number of a time given as wall_clock_seconds gives it.
std::int64_t day_number_of(std::int64_t wall_clock_seconds);

// The local time that wall_clock_seconds gives `seconds` for.
LocalTime wall_clock_time(std::int64_t seconds);

bool is_valid_date(std::int32_t year, int month, int day);

// Reads a stamp: true with a time, or with none for the unknown stamp; false for other text.
bool read_time_stamp(std::string_view text, std::optional<LocalTime>& time);

// The stamp of a time read back, with its line end; the unknown stamp for none.
void write_time_stamp(const std::optional<LocalTime>& time, char (&text)[TIME_STAMP_LENGTH + 1]);
