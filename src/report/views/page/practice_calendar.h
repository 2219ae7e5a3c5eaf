#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "report/class/student_summary.h"

// The days of a report's period, first to last day as day numbers.
struct DayPeriod {
    std::int64_t first;
    std::int64_t last;
};

// The tests taken on each day, by day number, of those whose start is known.
using TestsOnDay = std::map<std::int64_t, int>;
TestsOnDay tests_on_days(const std::vector<TestPoint>& points);

// The days a student practised, a row of weeks for each year, shaded by the tests taken.
std::string practice_calendar(const std::vector<TestPoint>& points, const std::optional<DayPeriod>& period);
