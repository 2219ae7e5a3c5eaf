#pragma once

#include <vector>

#include "report/page_writer.h"
#include "report/student_summary.h"

// The page's tables: the class overview, a row per student with a link to
// the student's section, and a student's tests.
void overview_table(Page& page, const std::vector<const StudentSummary*>& students);
void tests_table(Page& page, const std::vector<TestPoint>& points);
