#pragma once

#include <string>
#include <vector>

#include "report/class/student_summary.h"

// The percentage of each test over the grade bands, the bound marked where it changed.
std::string percent_chart(const std::vector<TestPoint>& points);

// What every percentage chart draws alike, defined once in the page: the grade bands, their ticks, a test's dot.
std::string percent_chart_drawings();
