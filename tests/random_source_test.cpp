#include "problems/random_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

std::vector<std::int32_t> draws(int count) {
    std::vector<std::int32_t> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(RandomSource::next());
    }
    return values;
}

// The classic sequence of this generator from state 1.
TEST(RandomSource, FromStateOneGivesTheKnownSequence) {
    RandomSource::seed(1);
    EXPECT_EQ(draws(10), (std::vector<std::int32_t>{16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086}));
}

// The state is process-wide, so the check runs in a fresh copy of this
// program where nothing has drawn yet, whatever ran here before.
TEST(RandomSource, IsOneUntilSeeded) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RandomSource::next() == 16838 ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(RandomSource, SeedsFromTheLow32BitsOfTheClock) {
    RandomSource::seed_from_clock([] { return CalendarTime{0x100000001LL}; });
    EXPECT_EQ(RandomSource::next(), 16838);
}

TEST(RandomSource, DrawsStayWithin15Bits) {
    RandomSource::seed(0xFFFFFFFFU);
    for (const std::int32_t draw : draws(100000)) {
        ASSERT_GE(draw, 0);
        ASSERT_LE(draw, RandomSource::MAX_DRAW);
    }
}

}  // namespace
