#include "platform/monotonic_clock.h"

#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

// The tick count goes on in sleep.
std::int64_t monotonic_milliseconds() { return static_cast<std::int64_t>(GetTickCount64()); }

#else

#include <ctime>

// CLOCK_MONOTONIC stops while the computer sleeps; where there is no clock
// that goes on, it is the best there is.
#ifdef CLOCK_BOOTTIME
constexpr clockid_t FORWARD_CLOCK = CLOCK_BOOTTIME;
#else
constexpr clockid_t FORWARD_CLOCK = CLOCK_MONOTONIC;
#endif

std::int64_t monotonic_milliseconds() {
    timespec now{};
    clock_gettime(FORWARD_CLOCK, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

#endif
