#pragma once

#include <cstdint>

// The marks of a test from its figures, by the rules the drill writes and the report checks.

constexpr int GRADE_TEXT_CAPACITY = 3;
// The longest test there is.
constexpr std::int32_t MOST_PROBLEMS = 100;

// Right answers times 100 per problem, cut to a whole number.
std::int32_t percent_right(std::int32_t correct_count, std::int32_t problems);

// Writes the grade for percent into grade_text and returns it, to stand as a print's argument.
const char* letter_grade(std::int32_t percent, char (&grade_text)[GRADE_TEXT_CAPACITY]);

// Right answers times percentage per second, anything under one second counting as one.
std::int32_t timed_score(std::int32_t correct_count, std::int32_t percent, double elapsed_time);
