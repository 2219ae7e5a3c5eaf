#pragma once

#include <cstdint>

#include "platform/calendar_clock.h"

// The process-wide generator behind every draw, so that a seed fixes the whole sequence.
class RandomSource {
public:
    static constexpr std::int32_t MAX_DRAW = 32767;

    static void seed(std::uint32_t value);
    // Takes the low 32 bits of the clock's reading.
    static void seed_from_clock(Clock clock);
    // Advances the state; returns a draw in 0..MAX_DRAW.
    static std::int32_t next();

private:
    static inline std::uint32_t state = 1;
};
