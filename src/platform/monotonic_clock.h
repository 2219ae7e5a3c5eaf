#pragma once

#include <cstdint>

// Milliseconds that only move forward, whatever is done to the time of day,
// and that go on while the computer sleeps: for how long an answer and a
// test took.
using MonotonicClock = std::int64_t (*)();

std::int64_t monotonic_milliseconds();
