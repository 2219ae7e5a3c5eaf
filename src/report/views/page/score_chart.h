#pragma once

#include <string>
#include <vector>

#include "report/class/student_summary.h"

// The timed score of each test, on a scale up to a round number.
std::string score_chart(const std::vector<TestPoint>& points);

// What every score chart draws alike, defined once in the page: a test's dot.
std::string score_chart_drawings();
