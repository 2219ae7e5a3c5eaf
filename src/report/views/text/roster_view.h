#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "report/class/student_summary.h"
#include "report/views/buffered_output.h"

// A roster made from the names found, for the teacher to edit.
void write_roster_view(const StudentBook& students, BufferedOutput& output, std::FILE* errors);
