// Problems from arbitrary ordered ranges: texts never run past their fields,
// factors are nonzero and from their ranges, and the verdict agrees with the
// texts shown.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "problems/problem.h"
#include "problems/random_source.h"

namespace {

// Takes up to four bytes, high byte first, and moves the caller's data and size past them. Short
// input still gives a value: bytes 01 02 alone give 258, and no bytes give 0.
std::int32_t take(const unsigned char*& data, std::size_t& size) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4 && size > 0; ++i, ++data, --size) {
        value = value << 8 | *data;
    }
    return static_cast<std::int32_t>(value);
}

struct Range {
    std::int32_t low;
    std::int32_t high;
};

// The caller's promise: ordered, and not zero alone.
Range usable(std::int32_t a, std::int32_t b) {
    if (a > b) {
        std::swap(a, b);
    }
    // A range of zero alone holds no nonzero factor to draw, so 0 to 0 becomes 0 to 1.
    if (a == 0 && b == 0) {
        b = 1;
    }
    return {a, b};
}

bool within(std::int32_t value, const Range& range) { return value >= range.low && value <= range.high; }

void check(const Problem& problem, const Range& first, const Range& second) {
    const std::int32_t a = problem.first_factor();
    const std::int32_t b = problem.second_factor();
    // The two factors may come out exchanged, so either pairing with the ranges passes.
    const bool in_ranges = (within(a, first) && within(b, second)) || (within(a, second) && within(b, first));
    if (a == 0 || b == 0 || !in_ranges || std::strlen(problem.prompt_text()) >= PROBLEM_TEXT_CAPACITY ||
        std::strlen(problem.answer_text()) >= PROBLEM_TEXT_CAPACITY) {
        std::abort();
    }
    // Unsigned multiplication wraps where signed overflow would be undefined: 65536 times 65536
    // gives 0.
    const std::int32_t product =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
    char full_prompt[64];
    if (problem.operation() == '*') {
        std::snprintf(full_prompt, sizeof full_prompt, "%2d * %2d = ", a, b);
    } else {
        std::snprintf(full_prompt, sizeof full_prompt, "%2d / %2d = ", product, a);
    }
    const std::string expected = std::to_string(problem.operation() == '*' ? product : b);
    // Only the prompt's own length is compared, so a prompt cut short passes as long as it begins
    // the full text. The wrong answer is computed in 64 bits, because one more than 2147483647
    // does not fit in 32.
    if (std::strncmp(full_prompt, problem.prompt_text(), std::strlen(problem.prompt_text())) != 0 ||
        expected != problem.answer_text() || !problem.check_answer(problem.answer_text()) ||
        problem.check_answer(std::to_string(static_cast<std::int64_t>(std::stoll(expected)) + 1).c_str())) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    RandomSource::seed(static_cast<std::uint32_t>(take(data, size)));
    // The two reads within a call may run in either order; usable sorts its pair, so the range is
    // the same.
    const Range first = usable(take(data, size), take(data, size));
    const Range second = usable(take(data, size), take(data, size));
    const std::int32_t swap_weight = take(data, size);
    Problem problem(first.low, first.high, second.low, second.high, swap_weight);
    for (int i = 0; i < 8; ++i) {
        check(problem, first, second);
        problem.advance();
    }
    return 0;
}
