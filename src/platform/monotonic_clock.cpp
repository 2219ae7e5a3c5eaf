#include "platform/monotonic_clock.h"

#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

std::int64_t monotonic_milliseconds() { return static_cast<std::int64_t>(GetTickCount64()); }

#else

#include <ctime>

std::int64_t monotonic_milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

#endif
