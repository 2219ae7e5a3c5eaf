#pragma once

#include <cstdint>

constexpr std::int32_t PROBLEMS_PER_TEST = 20;
constexpr int GRADE_TEXT_CAPACITY = 3;

std::int32_t percent_right(std::int32_t correct_count);

// Writes the grade for percent into grade_text and returns grade_text, so
// the call can stand as an argument of a formatted print.
const char* letter_grade(std::int32_t percent, char (&grade_text)[GRADE_TEXT_CAPACITY]);

// Rewards accuracy and speed together: right answers times percentage per
// second, where anything under one second counts as one.
std::int32_t timed_score(std::int32_t correct_count, std::int32_t percent, double elapsed_time);
