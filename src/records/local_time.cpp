#include "records/local_time.h"

#include <cstring>
#include <ctime>

#include "records/ascii.h"

namespace {

constexpr int NAME_LENGTH = 3;
constexpr std::size_t STAMP_TEXT_LENGTH = TIME_STAMP_LENGTH - 1;

bool is_leap_year(std::int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; is_valid_date checks that before it calls.
int days_in_month(std::int32_t year, int month) {
    constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : DAYS[month - 1];
}

// Sunday is 0, as in std::tm.
int weekday_of(std::int64_t days) { return static_cast<int>(((days % 7) + 11) % 7); }

// The index of a three-letter name in a run of such names, or -1.
int name_index(const char* names, int count, std::string_view name) {
    for (int i = 0; i < count; ++i) {
        const char* candidate = names + NAME_LENGTH * i;
        if (name[0] == candidate[0] && name[1] == candidate[1] && name[2] == candidate[2]) {
            return i;
        }
    }
    return -1;
}

// Two digits, zero-padded, as %02d writes them.
bool read_two_digits(std::string_view text, std::size_t at, int& value) {
    if (!is_ascii_digit(text[at]) || !is_ascii_digit(text[at + 1])) {
        return false;
    }
    value = (text[at] - '0') * 10 + (text[at + 1] - '0');
    return true;
}

// Four characters, blank-padded on the left, as %4d writes a year.
bool read_year(std::string_view text, std::int32_t& year) {
    std::size_t at = 0;
    // Stops before the last character, so four blanks fail as having no digit.
    while (at < 3 && text[at] == ' ') {
        ++at;
    }
    // A padded year has no leading zero: " 999" is read, "0999" is not, and a lone 0 after three
    // blanks is year 0.
    if (text[at] == '0' && at < 3) {
        return false;
    }
    year = 0;
    for (; at < 4; ++at) {
        if (!is_ascii_digit(text[at])) {
            return false;
        }
        year = year * 10 + (text[at] - '0');
    }
    return true;
}

bool has_separators(std::string_view text) {
    return text[3] == ' ' && text[7] == ' ' && text[10] == ' ' && text[13] == ':' && text[16] == ':' && text[19] == ' ';
}

}  // namespace

std::int64_t day_number(std::int32_t year, int month, int day) {
    // Counted from 1 March, so that a leap day ends its year.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    // Division truncates toward zero, so negative years are shifted to round down: year -1 falls
    // in era -1 as its year 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t year_of_era = y - era * 400;
    // Months count from March as 0, and (153 * m + 2) / 5 is the number of days before month m: 31
    // for April, 61 for May.
    const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // An era of 400 years has 146097 days, and 719468 days lie between 1 March of year 0 and
    // 1970-01-01.
    return era * 146097 + day_of_era - 719468;
}

// Seconds from 1970-01-01 00:00:00 to a local time, read as if it were UTC:
// a number that orders times, not a moment.
std::int64_t wall_clock_seconds(const LocalTime& time) {
    return day_number(time.year, time.month, time.day) * 86400 + time.hour * 3600 + time.minute * 60 + time.second;
}

// Most times compared are a test's lines' one start, written alike, whose
// seconds need not be worked out.
bool same_wall_clock(const LocalTime& a, const LocalTime& b) {
    const bool written_alike = a.second == b.second && a.minute == b.minute && a.hour == b.hour && a.day == b.day &&
                               a.month == b.month && a.year == b.year;
    return written_alike || wall_clock_seconds(a) == wall_clock_seconds(b);
}

std::int64_t day_number_of(std::int64_t wall_clock_seconds) {
    // Rounds down before 1970 too: second -1 belongs to day -1, not day 0, which keeps the time
    // within the day from being negative.
    return (wall_clock_seconds >= 0 ? wall_clock_seconds : wall_clock_seconds - 86399) / 86400;
}

LocalTime wall_clock_time(std::int64_t seconds) {
    const std::int64_t days = day_number_of(seconds);
    const std::int64_t in_day = seconds - days * 86400;
    // The civil date of a day number, counted in eras of 400 years from 1 March.
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t day_of_era = z - era * 146097;
    // Takes out the leap days passed so far, so that 365 divides evenly into years. The last term
    // holds the era's final day, 146096, in year 399; without it the result would be 400.
    const std::int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    // Inverts the month formula of day_number: day 31 gives 157 / 153 = 1, which is April, and the
    // day then comes out as 1.
    const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
    LocalTime time{};
    time.day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
    time.month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
    // January and February close a year counted from March, so they belong to the next calendar
    // year.
    time.year = static_cast<std::int32_t>(year_of_era + era * 400 + (time.month <= 2 ? 1 : 0));
    time.hour = static_cast<int>(in_day / 3600);
    time.minute = static_cast<int>(in_day / 60 % 60);
    time.second = static_cast<int>(in_day % 60);
    return time;
}

bool is_valid_date(std::int32_t year, int month, int day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= days_in_month(year, month);
}

// Reads a stamp without its line end: true with a time, or with none for the
// unknown stamp; false for any other text.
bool read_time_stamp(std::string_view text, std::optional<LocalTime>& time) {
    // The fixed positions read below rely on this length.
    if (text.size() != STAMP_TEXT_LENGTH) {
        return false;
    }
    if (text.compare(0, STAMP_TEXT_LENGTH, UNKNOWN_TIME_STAMP, STAMP_TEXT_LENGTH) == 0) {
        time.reset();
        return true;
    }
    LocalTime read{};
    const int weekday = name_index(WEEKDAY_NAMES, 7, text.substr(0, NAME_LENGTH));
    // An unknown name gives -1 and so month 0, which the check below refuses before the month can
    // index the table of days.
    read.month = name_index(MONTH_NAMES, 12, text.substr(4, NAME_LENGTH)) + 1;
    // A second of 60 is a leap second, which a zone with leap seconds shows.
    if (!has_separators(text) || weekday < 0 || read.month < 1 || !read_two_digits(text, 8, read.day) ||
        !read_two_digits(text, 11, read.hour) || !read_two_digits(text, 14, read.minute) ||
        !read_two_digits(text, 17, read.second) || !read_year(text.substr(20), read.year) || read.hour > 23 ||
        read.minute > 59 || read.second > 60 || !is_valid_date(read.year, read.month, read.day) ||
        weekday_of(day_number(read.year, read.month, read.day)) != weekday) {
        return false;
    }
    // Set only once everything has passed, so a refused text leaves the caller's time as it was.
    time = read;
    return true;
}

// The stamp of a time read back, with its line end, as the drill writes it;
// the unknown stamp for none.
void write_time_stamp(const std::optional<LocalTime>& time, char (&text)[TIME_STAMP_LENGTH + 1]) {
    std::tm local{};
    if (time) {
        local.tm_year = time->year - 1900;
        local.tm_mon = time->month - 1;
        local.tm_mday = time->day;
        local.tm_hour = time->hour;
        local.tm_min = time->minute;
        local.tm_sec = time->second;
        // LocalTime holds no weekday, so it is worked out from the date: day 0 gives 11 % 7 = 4, a
        // Thursday.
        local.tm_wday = weekday_of(day_number(time->year, time->month, time->day));
    }
    if (!time || !format_time_stamp(local, text)) {
        std::memcpy(text, UNKNOWN_TIME_STAMP, sizeof text);
    }
}
