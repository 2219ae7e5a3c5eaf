/*
 * Steps one shared state in unsigned arithmetic, which wraps without overflow.
 */
#include "problems/random_source.h"

namespace {

constexpr std::uint32_t MULTIPLIER = 1103515245U;
constexpr std::uint32_t INCREMENT = 12345U;

}  // namespace

void RandomSource::seed(std::uint32_t value) { state = value; }

void RandomSource::seed_from_clock(Clock clock) { seed(static_cast<std::uint32_t>(clock())); }

std::int32_t RandomSource::next() {
    state = state * MULTIPLIER + INCREMENT;
    // From state 1 the step gives 1103527590, and the draw is 16838.
    return static_cast<std::int32_t>((state >> 16) & 0x7FFFU);
}
