#include "problems/problem.h"

#include <cstdio>
#include <utility>

#include "console/integer_input.h"
#include "problems/random_source.h"

namespace {

// Products wrap in 32 bits, as the answer check reads them, instead of
// overflowing.
std::int32_t wrapping_product(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// A draw never exceeds MAX_DRAW, so a wider range yields only its lowest
// MAX_DRAW + 1 values. The width is taken in 64 bits, where the full 32-bit
// range does not wrap to zero.
std::int32_t draw_in_range(std::int32_t low, std::int32_t high) {
    const std::int64_t width = std::int64_t{high} - low + 1;
    return static_cast<std::int32_t>(low + RandomSource::next() % width);
}

bool is_odd(std::int32_t value) { return value % 2 != 0; }

}  // namespace

// Draws the first problem at once. Each range must be ordered and hold a
// nonzero value, or drawing never ends.
Problem::Problem(std::int32_t first_low, std::int32_t first_high, std::int32_t second_low, std::int32_t second_high,
                 std::int32_t swap_weight)
    : prompt_text_{},
      answer_text_{},
      first_factor_{0},
      second_factor_{0},
      first_low_{first_low},
      first_high_{first_high},
      second_low_{second_low},
      second_high_{second_high},
      swap_weight_{swap_weight},
      operation_{'*'} {
    generate();
}

void Problem::generate() {
    do {
        first_factor_ = draw_in_range(first_low_, first_high_);
        second_factor_ = draw_in_range(second_low_, second_high_);
    } while (first_factor_ == 0 || second_factor_ == 0);
    if (is_odd(RandomSource::next()) && is_odd(swap_weight_)) {
        std::swap(first_factor_, second_factor_);
    }
    pose(first_factor_, second_factor_, is_odd(RandomSource::next()) ? '*' : '/');
}

void Problem::pose(std::int32_t first, std::int32_t second, char operation) {
    first_factor_ = first;
    second_factor_ = second;
    operation_ = operation;
    const std::int32_t product = wrapping_product(first_factor_, second_factor_);
    // snprintf cuts a question too long for its field; the driver's bound
    // keeps every question within it.
    if (operation_ == '*') {
        std::snprintf(prompt_text_, sizeof prompt_text_, "%2d * %2d = ", first_factor_, second_factor_);
        std::snprintf(answer_text_, sizeof answer_text_, "%d", product);
    } else {
        std::snprintf(prompt_text_, sizeof prompt_text_, "%2d / %2d = ", product, first_factor_);
        std::snprintf(answer_text_, sizeof answer_text_, "%d", second_factor_);
    }
}

Problem& Problem::advance() {
    generate();
    return *this;
}

std::int32_t Problem::expected_result() const {
    return operation_ == '*' ? wrapping_product(first_factor_, second_factor_) : second_factor_;
}

bool Problem::check_answer(const char* line) const {
    const auto answer = parse_integer(line);
    return answer.has_value() && *answer == expected_result();
}
