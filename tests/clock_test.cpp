/*
 * Checks the records' clock readings: their text stamps, the span between two readings, and the
 * reading of the system clock. Stamps are compared with literal texts under a time zone that each
 * such test sets first, because local time depends on process-wide state. A second test lays the
 * formatter beside printf over many made-up dates. The elapsed-time cases need no zone, since they
 * only subtract milliseconds.
 */
#include "records/time_stamp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

void use_time_zone(const char* zone) {
    // The 1 replaces a zone set by an earlier test. Without tzset the C library could go on using
    // the zone it read before.
    setenv("TZ", zone, 1);
    tzset();
}

struct StampCase {
    const char* what;
    const char* zone;
    CalendarTime t;
    const char* stamp;
};

// GoogleTest finds this overload by argument type and names the case in a failure, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const StampCase& c, std::ostream* os) { *os << c.what; }

class TimeStampCases : public ::testing::TestWithParam<StampCase> {};

TEST_P(TimeStampCases, ShowsLocalWallClockTime) {
    use_time_zone(GetParam().zone);
    EXPECT_STREQ(time_stamp(GetParam().t), GetParam().stamp);
}

// POSIX zones count westward, so IST-5:30 lies east of UTC and the epoch shows as 05:30. Second
// 253402300799 ends the year 9999; one more would need a fifth year digit, so the stamp becomes
// question marks of the same length.
INSTANTIATE_TEST_SUITE_P(
    Zones, TimeStampCases,
    ::testing::Values(StampCase{"epoch", "UTC0", 0, "Thu Jan 01 00:00:00 1970\n"},
                      StampCase{"billennium", "UTC0", 1000000000, "Sun Sep 09 01:46:40 2001\n"},
                      StampCase{"day_padded_with_zero", "UTC0", 1709543107, "Mon Mar 04 09:05:07 2024\n"},
                      StampCase{"summer_time", "CET-1CEST,M3.5.0,M10.5.0/3", 1720000000, "Wed Jul 03 11:46:40 2024\n"},
                      StampCase{"winter_time", "CET-1CEST,M3.5.0,M10.5.0/3", 1709543107, "Mon Mar 04 10:05:07 2024\n"},
                      StampCase{"half_hour_offset", "IST-5:30", 0, "Thu Jan 01 05:30:00 1970\n"},
                      StampCase{"after_2038", "UTC0", 2147483648LL, "Tue Jan 19 03:14:08 2038\n"},
                      StampCase{"far_future", "UTC0", 253402300799LL, "Fri Dec 31 23:59:59 9999\n"},
                      StampCase{"year_too_long", "UTC0", 253402300800LL, "??? ??? ?? ??:??:?? ????\n"},
                      StampCase{"year_zero", "UTC0", -62167219200LL, "Sat Jan 01 00:00:00    0\n"},
                      StampCase{"before_year_zero", "UTC0", -62167219201LL, "??? ??? ?? ??:??:?? ????\n"},
                      StampCase{"beyond_the_platform", "UTC0", INT64_MAX, "??? ??? ?? ??:??:?? ????\n"}),
    [](const auto& info) { return std::string(info.param.what); });

// The stamp is written out by hand; printf with the stamp's format is the
// judge of what it must be.
TEST(FormatTimeStamp, GivesWhatTheStampsFormatGives) {
    int checked = 0;
    for (const int year : {0, 5, 99, 999, 1000, 1970, 2024, 9999}) {
        for (int month = 0; month < 12; ++month) {
            for (const int day : {1, 7, 10, 28, 31}) {
                std::tm local{};
                local.tm_year = year - 1900;
                local.tm_mon = month;
                local.tm_mday = day;
                // Not the true weekday of the date: the formatter must print the fields as given,
                // without working any of them out.
                local.tm_wday = (year + month + day) % 7;
                local.tm_hour = (day * 5) % 24;
                local.tm_min = (month * 7) % 60;
                local.tm_sec = (year + day) % 61;
                char expected[64];
                // The names stand in one string, three letters each, so weekday 2 starts at offset
                // 6.
                std::snprintf(expected, sizeof expected, TIME_STAMP_FORMAT, WEEKDAY_NAMES + 3 * local.tm_wday,
                              MONTH_NAMES + 3 * local.tm_mon, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                              year);
                char text[TIME_STAMP_LENGTH + 1];
                ASSERT_TRUE(format_time_stamp(local, text));
                ASSERT_STREQ(text, expected);
                ++checked;
            }
        }
    }
    // 480 dates; a loop that ran short would otherwise pass unseen.
    EXPECT_EQ(checked, 8 * 12 * 5);
}

TEST(TimeStamp, OverwritesOneBuffer) {
    use_time_zone("UTC0");
    const char* first = time_stamp(0);
    // This call overwrites the text behind first, so a caller who needs two stamps must copy the
    // first one before asking again.
    const char* second = time_stamp(1000000000);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "Sun Sep 09 01:46:40 2001\n");
}

// Readings in milliseconds of a clock that only goes forward.
struct ElapsedCase {
    std::int64_t end;
    std::int64_t start;
    double seconds;
};

void PrintTo(const ElapsedCase& c, std::ostream* os) { *os << c.end << " - " << c.start; }

class ElapsedCases : public ::testing::TestWithParam<ElapsedCase> {};

TEST_P(ElapsedCases, AreTheWholeSecondsFromStartToEnd) {
    EXPECT_EQ(elapsed_seconds(GetParam().end, GetParam().start), GetParam().seconds);
}

// Part seconds are dropped, not rounded: 96999 - 2000 is 94999 milliseconds, which gives 94.
INSTANTIATE_TEST_SUITE_P(Differences, ElapsedCases,
                         ::testing::Values(ElapsedCase{100000, 40000, 60.0}, ElapsedCase{77, 77, 0.0},
                                           ElapsedCase{1999, 1000, 0.0}, ElapsedCase{96999, 2000, 94.0},
                                           ElapsedCase{2147483700000LL, 2147483600000LL, 100.0},
                                           // Never below zero, whatever the readings.
                                           ElapsedCase{40000, 100000, 0.0}));

TEST(ReadClock, ReadsTheSystemClockInWholeSeconds) {
    // The reading is bracketed by two others, since the second may change between the calls.
    const CalendarTime before = std::time(nullptr);
    const CalendarTime now = read_clock();
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::time(nullptr));
}

}  // namespace
