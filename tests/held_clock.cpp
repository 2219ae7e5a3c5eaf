// A clock held still, preloaded into the programs under test:
// QUORVIL_HELD_SECONDS is the time of day, and the monotonic clocks stand
// still too unless QUORVIL_HELD_MONOTONIC=0. It keeps no state, allocates
// nothing and looks up no symbol, so that it can answer a sanitizer's
// runtime while that runtime is still starting.

#include <sys/syscall.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

bool held_seconds(time_t& seconds) {
    const char* text = std::getenv("QUORVIL_HELD_SECONDS");
    if (text == nullptr || *text == '\0') {
        return false;
    }
    char* end = nullptr;
    seconds = static_cast<time_t>(std::strtoll(text, &end, 10));
    return *end == '\0';
}

bool monotonic_held() {
    const char* text = std::getenv("QUORVIL_HELD_MONOTONIC");
    return text == nullptr || std::strcmp(text, "0") != 0;
}

bool is_held(clockid_t clock) {
    switch (clock) {
        case CLOCK_REALTIME:
        case CLOCK_REALTIME_COARSE:
            return true;
        case CLOCK_MONOTONIC:
        case CLOCK_MONOTONIC_COARSE:
        case CLOCK_MONOTONIC_RAW:
        case CLOCK_BOOTTIME:
            return monotonic_held();
        default:
            return false;
    }
}

}  // namespace

extern "C" int clock_gettime(clockid_t clock, timespec* now) noexcept {
    time_t seconds = 0;
    if (is_held(clock) && held_seconds(seconds)) {
        now->tv_sec = seconds;
        now->tv_nsec = 0;
        return 0;
    }
    return static_cast<int>(syscall(SYS_clock_gettime, clock, now));
}

extern "C" int gettimeofday(timeval* now, void* zone) noexcept {
    time_t seconds = 0;
    if (!held_seconds(seconds)) {
        return static_cast<int>(syscall(SYS_gettimeofday, now, zone));
    }
    now->tv_sec = seconds;
    now->tv_usec = 0;
    return 0;
}

extern "C" time_t time(time_t* at) noexcept {
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) {
        return static_cast<time_t>(-1);
    }
    if (at != nullptr) {
        *at = now.tv_sec;
    }
    return now.tv_sec;
}
