#pragma once

#include <cstddef>

#include "report/class/diagnosis.h"
#include "report/views/buffered_output.h"

// The facts view: for each student, then for the class where it is given,
// the facts to practise first, the sign slips, and multiplication against
// division.
// Students come in the table's order, and lines of lists are broken between
// items to fit `columns`, 0 for a file or a pipe, which fits 80.
// More facts than this in a list are left to the facts rows of CSV and JSON
// lines.
constexpr std::size_t FACTS_SHOWN = 10;

void write_facts_view(const StudentDiagnoses& diagnoses, const StudentBook& students, const Diagnosis* whole_class,
                      std::size_t columns, BufferedOutput& output);
