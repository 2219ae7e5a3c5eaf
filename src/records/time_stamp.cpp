// The local-time text that the console and the records show for a clock
// reading.

#include "records/time_stamp.h"

#include <cstring>

namespace {

char stamp_buffer[TIME_STAMP_LENGTH + 1];

bool has_names(const std::tm& local) {
    return local.tm_wday >= 0 && local.tm_wday <= 6 && local.tm_mon >= 0 && local.tm_mon <= 11;
}

bool fits_two_digits(int value) { return value >= 0 && value <= 99; }

// As %02d writes it.
void put_two_digits(char* at, int value) {
    at[0] = static_cast<char>('0' + value / 10);
    at[1] = static_cast<char>('0' + value % 10);
}

}  // namespace

// The stamp is TIME_STAMP_FORMAT filled in, written out here digit by digit:
// a stamp is made three times a test, and printf took more instructions
// than the rest of a test's formatting. A test holds the two to the same
// text.
bool format_time_stamp(const std::tm& local, char (&text)[TIME_STAMP_LENGTH + 1]) {
    const long long year = local.tm_year + 1900LL;
    // A field too wide for its place, such as a year past 9999, has no stamp.
    if (!has_names(local) || year < 0 || year > 9999 || !fits_two_digits(local.tm_mday) ||
        !fits_two_digits(local.tm_hour) || !fits_two_digits(local.tm_min) || !fits_two_digits(local.tm_sec)) {
        return false;
    }
    std::memcpy(text, "www mmm dd hh:mm:ss yyyy\n", sizeof text);
    std::memcpy(text, WEEKDAY_NAMES + 3 * local.tm_wday, 3);
    std::memcpy(text + 4, MONTH_NAMES + 3 * local.tm_mon, 3);
    put_two_digits(text + 8, local.tm_mday);
    put_two_digits(text + 11, local.tm_hour);
    put_two_digits(text + 14, local.tm_min);
    put_two_digits(text + 17, local.tm_sec);
    // %4d pads the year with blanks on the left.
    long long rest = year;
    for (int at = 23; at >= 20; --at) {
        text[at] = at == 23 || rest > 0 ? static_cast<char>('0' + rest % 10) : ' ';
        rest /= 10;
    }
    return true;
}

// Local-time text of t, 25 characters ending in a line feed. The text lives
// in one buffer that the next call overwrites.
const char* time_stamp(CalendarTime t) {
    std::tm local{};
    if (!to_local_time(t, local) || !format_time_stamp(local, stamp_buffer)) {
        std::memcpy(stamp_buffer, UNKNOWN_TIME_STAMP, sizeof stamp_buffer);
    }
    return stamp_buffer;
}

// Whole seconds from `start` to `end`, readings in milliseconds of a clock
// that only goes forward; never below 0.
double elapsed_seconds(std::int64_t end, std::int64_t start) {
    return end > start ? static_cast<double>((end - start) / 1000) : 0.0;
}
