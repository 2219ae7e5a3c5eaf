#pragma once

#include <cstddef>
#include <vector>

#include "report/class/student_summary.h"
#include "report/views/buffered_output.h"

// The class overview, a row per student, with a link to the student's section where `linked`.
void overview_table(BufferedOutput& page, const std::vector<const StudentSummary*>& students, bool linked);
// The most recent tests a student's table shows; the rows of all are in the other formats.
constexpr std::size_t TESTS_SHOWN = 100;
// Of those, the last ones printed, so that a student prints on one page.
constexpr std::size_t TESTS_PRINTED = 3;
// A student's tests; with sources, the file each test was read from.
void tests_table(BufferedOutput& page, const std::string& whose, const std::vector<TestPoint>& points,
                 const std::vector<std::string>* sources);
