#include "console/clock.h"

#include <cstdio>
#include <cstring>

#include "console/platform.h"

namespace {

constexpr const char* WEEKDAY_NAMES = "SunMonTueWedThuFriSat";
constexpr const char* MONTH_NAMES = "JanFebMarAprMayJunJulAugSepOctNovDec";
constexpr const char* UNKNOWN_TIME_STAMP = "??? ??? ?? ??:??:?? ????\n";

char stamp_buffer[TIME_STAMP_LENGTH + 1];

// Only a local time whose every field fits its columns makes a stamp of
// exactly 25 characters.
bool fits_stamp(const std::tm& local) {
    const int year = local.tm_year + 1900;
    return local.tm_wday >= 0 && local.tm_wday <= 6 && local.tm_mon >= 0 && local.tm_mon <= 11 && year >= 0 &&
           year <= 9999;
}

}  // namespace

// std::time is 64-bit on every platform we build for; the MinGW system
// clock goes through a 32-bit timeval and wraps in 2038.
CalendarTime read_clock() { return static_cast<CalendarTime>(std::time(nullptr)); }

const char* time_stamp(CalendarTime t) {
    std::tm local{};
    if (!to_local_time(t, local) || !fits_stamp(local)) {
        std::memcpy(stamp_buffer, UNKNOWN_TIME_STAMP, sizeof stamp_buffer);
        return stamp_buffer;
    }
    std::snprintf(stamp_buffer, sizeof stamp_buffer, "%.3s %.3s %02d %02d:%02d:%02d %4d\n",
                  WEEKDAY_NAMES + 3 * local.tm_wday, MONTH_NAMES + 3 * local.tm_mon, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec, local.tm_year + 1900);
    return stamp_buffer;
}

double elapsed_seconds(CalendarTime end, CalendarTime start) { return static_cast<double>(end - start); }
