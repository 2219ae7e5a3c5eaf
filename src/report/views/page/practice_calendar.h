#pragma once

#include <string>
#include <vector>

#include "report/class/student_summary.h"

// The days a student practised, a row of weeks for each year, shaded by
// the tests taken on each day. Only the months practised are drawn, runs of
// them side by side, so that the drawing grows with the tests and not with
// the years between them.
std::string practice_calendar(const std::vector<TestPoint>& points);
