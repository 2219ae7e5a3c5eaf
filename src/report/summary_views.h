#pragma once

#include <string>

#include "report/student_summary.h"

// The class view: one row per student, sorted by name. Trends are drawn as
// sparklines where the terminal shows UTF-8, and written as numbers
// elsewhere.
std::string class_table(const StudentBook& students, bool sparklines);

// The per-student totals that close the `tests` view.
std::string student_totals(const StudentBook& students);

// The last percentages as a sparkline, or as numbers.
std::string trend_text(const StudentSummary& student, bool sparkline);
