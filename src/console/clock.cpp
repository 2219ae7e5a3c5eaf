#include "console/clock.h"

#include <cstdio>
#include <cstring>

#include "console/platform.h"

namespace {

char stamp_buffer[TIME_STAMP_LENGTH + 1];

bool has_names(const std::tm& local) {
    return local.tm_wday >= 0 && local.tm_wday <= 6 && local.tm_mon >= 0 && local.tm_mon <= 11;
}

}  // namespace

// std::time counts in 64 bits on Linux and on MinGW alike. The clock is not
// std::chrono::system_clock because MinGW's goes through a 32-bit timeval,
// which wraps in 2038.
CalendarTime read_clock() { return static_cast<CalendarTime>(std::time(nullptr)); }

bool format_time_stamp(const std::tm& local, char (&text)[TIME_STAMP_LENGTH + 1]) {
    if (!has_names(local) || local.tm_year < -1900) {
        return false;
    }
    const long long year = local.tm_year + 1900LL;
    char formatted[TIME_STAMP_LENGTH + 1];
    // A year past 9999 makes the text too long for a stamp.
    const int length = std::snprintf(formatted, sizeof formatted, "%.3s %.3s %02d %02d:%02d:%02d %4lld\n",
                                     WEEKDAY_NAMES + 3 * local.tm_wday, MONTH_NAMES + 3 * local.tm_mon, local.tm_mday,
                                     local.tm_hour, local.tm_min, local.tm_sec, year);
    if (length != TIME_STAMP_LENGTH) {
        return false;
    }
    std::memcpy(text, formatted, sizeof text);
    return true;
}

const char* time_stamp(CalendarTime t) {
    std::tm local{};
    if (!to_local_time(t, local) || !format_time_stamp(local, stamp_buffer)) {
        std::memcpy(stamp_buffer, UNKNOWN_TIME_STAMP, sizeof stamp_buffer);
    }
    return stamp_buffer;
}

double elapsed_seconds(CalendarTime end, CalendarTime start) { return static_cast<double>(end - start); }
