#pragma once

#include <cstdint>
#include <string>

#include "report/class/diagnosis.h"
#include "report/views/buffered_output.h"

// The page's part for what a student's answers, or the class's, tell: a
// grid of the multiplication facts up to the largest factor practised, and
// beside it the facts to practise, the division facts and the sign slips.
// Of a student, also the facts forgiven and how the reviews went; a class's
// facts are no student's to review.
// A fact's state is told in words, by its last answers and the fluency
// limit, `fluent_tenths`; the regions are named for `whose` they are.
void facts_section(BufferedOutput& page, const Diagnosis& diagnosis, bool of_a_student, std::int64_t fluent_tenths,
                   const std::string& whose);

// The longest side of the grid; above it the facts are listed alone.
constexpr std::uint32_t LARGEST_GRID = 20;
