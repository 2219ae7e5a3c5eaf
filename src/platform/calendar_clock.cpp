#include "platform/calendar_clock.h"

// std::time counts in 64 bits on Linux and on MinGW alike. The clock is not
// std::chrono::system_clock because MinGW's goes through a 32-bit timeval,
// which wraps in 2038.
CalendarTime read_clock() { return static_cast<CalendarTime>(std::time(nullptr)); }

#ifdef _WIN32

bool to_local_time(CalendarTime t, std::tm& local) {
    const __time64_t seconds = t;
    return _localtime64_s(&local, &seconds) == 0;
}

#else

bool to_local_time(CalendarTime t, std::tm& local) {
    const std::time_t seconds = static_cast<std::time_t>(t);
    if (static_cast<CalendarTime>(seconds) != t) {
        return false;
    }
    return localtime_r(&seconds, &local) != nullptr;
}

#endif
