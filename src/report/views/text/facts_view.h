#pragma once

#include "report/class/diagnosis.h"
#include "report/views/buffered_output.h"

// The facts view: for each student, then for the class where it is given,
// the facts to practise first, the sign slips, and multiplication against
// division.
void write_facts_view(const StudentDiagnoses& students, const Diagnosis* whole_class, BufferedOutput& output);
