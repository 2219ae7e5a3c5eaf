// Times as stamps show them: two are one time where they are written alike
// or come to the same seconds.

#include "records/local_time.h"

#include <gtest/gtest.h>

namespace {

constexpr LocalTime START{2024, 3, 4, 9, 5, 7};

struct TimeCase {
    const char* what;
    LocalTime other;
    bool same;
};

TEST(SameWallClock, IsOneTimeWrittenAlikeOrComingToTheSameSeconds) {
    const TimeCase cases[] = {
        {"written alike", START, true},
        {"a year later", {2025, 3, 4, 9, 5, 7}, false},
        {"a month later", {2024, 4, 4, 9, 5, 7}, false},
        {"a day later", {2024, 3, 5, 9, 5, 7}, false},
        {"an hour later", {2024, 3, 4, 10, 5, 7}, false},
        {"a minute later", {2024, 3, 4, 9, 6, 7}, false},
        {"a second later", {2024, 3, 4, 9, 5, 8}, false},
        // A hand-edited stamp may name a day its month lacks.
        {"the 33rd of February of a leap year, written apart", {2024, 2, 33, 9, 5, 7}, true},
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(same_wall_clock(START, c.other), c.same) << c.what;
        EXPECT_EQ(same_wall_clock(c.other, START), c.same) << c.what;
    }
}

}  // namespace
