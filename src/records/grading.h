#pragma once

#include <cstdint>

// The marks of a test, worked out from its figures: the drill writes them
// and the report checks them by the same rules.

constexpr int GRADE_TEXT_CAPACITY = 3;
// The longest test there is.
constexpr std::int32_t MOST_PROBLEMS = 100;

// Right answers times 100 per problem, cut to a whole number.
std::int32_t percent_right(std::int32_t correct_count, std::int32_t problems);

// Writes the grade for percent into grade_text and returns grade_text, so
// the call can stand as an argument of a formatted print.
const char* letter_grade(std::int32_t percent, char (&grade_text)[GRADE_TEXT_CAPACITY]);

// Rewards accuracy and speed together: right answers times percentage per
// second, where anything under one second counts as one.
std::int32_t timed_score(std::int32_t correct_count, std::int32_t percent, double elapsed_time);
