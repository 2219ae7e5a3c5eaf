#pragma once

#include <cstdint>

// Milliseconds that only move forward, whatever is done to the time of day,
// for how long an answer took.
using MonotonicClock = std::int64_t (*)();

std::int64_t monotonic_milliseconds();
