#pragma once

#include <cstdint>

// Milliseconds that only move forward and go on while the computer sleeps.
using MonotonicClock = std::int64_t (*)();

std::int64_t monotonic_milliseconds();
