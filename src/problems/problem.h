#pragma once

#include <cstdint>

constexpr int PROBLEM_TEXT_CAPACITY = 20;

// One multiplication or exact division of two nonzero factors, with its question and result as text.
class Problem {
public:
    // Draws the first problem at once; each range must be ordered and hold a nonzero value.
    Problem(std::int32_t first_low, std::int32_t first_high, std::int32_t second_low, std::int32_t second_high,
            std::int32_t swap_weight);

    void generate();
    Problem& advance();
    // Puts this very problem: first * second, or (first * second) / first.
    void pose(std::int32_t first, std::int32_t second, char operation);
    // True when the integer at the start of line is the expected result.
    bool check_answer(const char* line) const;

    const char* prompt_text() const { return prompt_text_; }
    const char* answer_text() const { return answer_text_; }
    std::int32_t first_factor() const { return first_factor_; }
    std::int32_t second_factor() const { return second_factor_; }
    char operation() const { return operation_; }

private:
    std::int32_t expected_result() const;

    char prompt_text_[PROBLEM_TEXT_CAPACITY];
    char answer_text_[PROBLEM_TEXT_CAPACITY];
    std::int32_t first_factor_;
    std::int32_t second_factor_;
    std::int32_t first_low_;
    std::int32_t first_high_;
    std::int32_t second_low_;
    std::int32_t second_high_;
    std::int32_t swap_weight_;
    char operation_;
};
