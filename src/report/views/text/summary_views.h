#pragma once

#include <cstddef>
#include <string>

#include "report/class/attention.h"
#include "report/class/student_summary.h"
#include "report/views/buffered_output.h"

// The narrowest the class view is laid out for.
constexpr std::size_t NARROWEST_TABLE = 80;
// The class view: one row per student, sorted by name, within `width` columns.
void write_class_table(const StudentBook& students, bool sparklines, std::size_t width, BufferedOutput& output);

// Those who need attention, headed "Needs attention", each with why; nothing where nobody does.
void write_attention(const AttentionList& attention, BufferedOutput& output);

// The per-student totals that close the `tests` view.
void write_student_totals(const StudentBook& students, BufferedOutput& output);

// The last percentages as a sparkline, or as numbers.
std::string trend_text(const StudentSummary& student, bool sparkline);
