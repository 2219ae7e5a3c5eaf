#pragma once

#include <cstddef>
#include <vector>

#include "report/class/student_summary.h"
#include "report/views/buffered_output.h"

// The page's tables: the class overview, a row per student with a link to
// the student's section, and a student's tests.
void overview_table(BufferedOutput& page, const std::vector<const StudentSummary*>& students);
// The most recent tests a student's table shows: every test of a term's
// practice, and a page that opens however many tests a class took; the rows
// of them all are in CSV, JSON lines and the spreadsheet.
constexpr std::size_t TESTS_SHOWN = 100;
// Of those, the last ones printed, so that a student prints on one page.
constexpr std::size_t TESTS_PRINTED = 3;
// With sources, the file each test was read from, by the file's index; the
// table's region is named for `whose` it is.
void tests_table(BufferedOutput& page, const std::string& whose, const std::vector<TestPoint>& points,
                 const std::vector<std::string>* sources);
