#include "console/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

void use_time_zone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
}

struct StampCase {
    const char* what;
    const char* zone;
    CalendarTime t;
    const char* stamp;
};

void PrintTo(const StampCase& c, std::ostream* os) { *os << c.what; }

class TimeStampCases : public ::testing::TestWithParam<StampCase> {};

TEST_P(TimeStampCases, ShowsLocalWallClockTime) {
    use_time_zone(GetParam().zone);
    EXPECT_STREQ(time_stamp(GetParam().t), GetParam().stamp);
}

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

TEST(TimeStamp, OverwritesOneBuffer) {
    use_time_zone("UTC0");
    const char* first = time_stamp(0);
    const char* second = time_stamp(1000000000);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "Sun Sep 09 01:46:40 2001\n");
}

struct ElapsedCase {
    CalendarTime end;
    CalendarTime start;
    double seconds;
};

void PrintTo(const ElapsedCase& c, std::ostream* os) { *os << c.end << " - " << c.start; }

class ElapsedCases : public ::testing::TestWithParam<ElapsedCase> {};

TEST_P(ElapsedCases, IsEndMinusStart) {
    EXPECT_EQ(elapsed_seconds(GetParam().end, GetParam().start), GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(Differences, ElapsedCases,
                         ::testing::Values(ElapsedCase{100, 40, 60.0}, ElapsedCase{40, 100, -60.0},
                                           ElapsedCase{77, 77, 0.0}, ElapsedCase{2147483700LL, 2147483600LL, 100.0}));

TEST(ReadClock, ReadsTheSystemClockInWholeSeconds) {
    const CalendarTime before = std::time(nullptr);
    const CalendarTime now = read_clock();
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::time(nullptr));
}

}  // namespace
