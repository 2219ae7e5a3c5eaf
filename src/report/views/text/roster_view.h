#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "report/class/student_summary.h"
#include "report/views/buffered_output.h"

// A roster made from the names found, for the teacher to edit and hand to
// --roster and to the drill: one student a line, the spelling most used,
// then " = " and the others that fold together with it. A spelling the
// roster's format cannot hold (with "#", "=" or ",") is left out, and told
// on `errors`.
void write_roster_view(const StudentBook& students, BufferedOutput& output, std::FILE* errors);
