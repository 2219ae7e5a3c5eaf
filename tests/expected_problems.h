#pragma once

// An independent model of the drill's draws, from which tests derive the
// problems a seed must give instead of trusting the program's own output.

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

struct ExpectedProblem {
    std::string prompt;
    std::string answer;
};

class ExpectedProblems {
public:
    // The drill seeds from the clock, then restarts from its own first draw.
    ExpectedProblems(std::int64_t clock_reading, std::int32_t bound)
        : state_(static_cast<std::uint32_t>(clock_reading)), bound_(bound) {
        state_ = static_cast<std::uint32_t>(draw());
    }

    ExpectedProblem next() {
        std::int32_t first = 0;
        std::int32_t second = 0;
        while (first == 0 || second == 0) {
            first = -bound_ + draw() % (2 * bound_ + 1);
            second = -bound_ + draw() % (2 * bound_ + 1);
        }
        if (draw() % 2 == 1) {
            std::swap(first, second);
        }
        if (draw() % 2 == 1) {
            return {text("%2d * %2d = ", first, second), std::to_string(first * second)};
        }
        return {text("%2d / %2d = ", first * second, first), std::to_string(second)};
    }

private:
    std::int32_t draw() {
        state_ = state_ * 1103515245U + 12345U;
        return static_cast<std::int32_t>((state_ >> 16) & 0x7FFFU);
    }

    static std::string text(const char* format, std::int32_t a, std::int32_t b) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format, a, b);
        return buffer;
    }

    std::uint32_t state_;
    std::int32_t bound_;
};
