#pragma once

#include <cstddef>

#include "report/class/diagnosis.h"
#include "report/views/buffered_output.h"

// The most facts of a list the facts view shows; the rest are in CSV and JSON lines.
constexpr std::size_t FACTS_SHOWN = 10;

// The facts view: each student's facts to practise first, then the class's, fit to `columns`.
void write_facts_view(const StudentDiagnoses& diagnoses, const StudentBook& students, const Diagnosis* whole_class,
                      std::size_t columns, BufferedOutput& output);
