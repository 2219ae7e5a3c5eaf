#pragma once

#include <cstdint>
#include <string>

#include "report/class/diagnosis.h"
#include "report/views/buffered_output.h"

// The page's part for what a student's answers, or the class's, tell.
void facts_section(BufferedOutput& page, const Diagnosis& diagnosis, bool of_a_student, std::int64_t fluent_tenths,
                   const std::string& whose);

// The longest side of the grid; above it the facts are listed alone.
constexpr std::uint32_t LARGEST_GRID = 20;
