/*
 * Checks arithmetic questions drawn from the process-wide random source: the factors, the question
 * and answer texts, and the judging of typed answers. Tests seed the source before they build a
 * Problem, so the draws, and with them the expected texts, are repeatable. Where a certain
 * question is needed, seeds are tried in turn until it comes up; other tests call advance to walk
 * through many questions.
 */
#include "problems/problem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "problems/random_source.h"

namespace {

// Both factors come from -bound to bound. Seeding must come first, because the constructor already
// draws.
Problem drawn_after_seed(std::uint32_t seed, std::int32_t bound) {
    RandomSource::seed(seed);
    return Problem(-bound, bound, -bound, bound, 1);
}

// Seed 1 needs a second attempt (3 and 0 come first), then -1 and -2 are
// exchanged and multiplied: six draws in all.
TEST(Problem, RedrawsBothFactorsWhenEitherIsZero) {
    const Problem problem = drawn_after_seed(1, 5);
    EXPECT_STREQ(problem.prompt_text(), "-2 * -1 = ");
    EXPECT_STREQ(problem.answer_text(), "2");
    EXPECT_EQ(problem.operation(), '*');
    RandomSource::seed(1);
    // Skips the six draws the problem should use. If building it again from the same seed leaves
    // the source at the same seventh value, it drew exactly six times.
    for (int i = 0; i < 6; ++i) {
        RandomSource::next();
    }
    const std::int32_t seventh_draw = RandomSource::next();
    drawn_after_seed(1, 5);
    EXPECT_EQ(RandomSource::next(), seventh_draw);
}

TEST(Problem, DivisionShowsTheProductOverTheFirstFactor) {
    // The factors are 5 and -4: the question shows their product, -20, over the first, and the
    // second is the answer.
    const Problem problem = drawn_after_seed(15, 5);
    EXPECT_STREQ(problem.prompt_text(), "-20 /  5 = ");
    EXPECT_STREQ(problem.answer_text(), "-4");
    EXPECT_TRUE(problem.check_answer("-4"));
    EXPECT_FALSE(problem.check_answer("4"));
    EXPECT_FALSE(problem.check_answer("-20"));
}

// Draws the problems from seeds until one is the wanted multiplication.
Problem find_multiplication(std::int32_t first, std::int32_t second, std::int32_t bound) {
    // The loop has no other end than a match, so the wanted factors must be nonzero, within the
    // bound and reachable from some seed.
    for (std::uint32_t seed = 0;; ++seed) {
        Problem problem = drawn_after_seed(seed, bound);
        if (problem.operation() == '*' && problem.first_factor() == first && problem.second_factor() == second) {
            return problem;
        }
    }
}

TEST(Problem, PadsOneDigitFactorsToTwoCharacters) {
    EXPECT_STREQ(find_multiplication(7, 3, 9).prompt_text(), " 7 *  3 = ");
}

struct AnswerCase {
    const char* line;
    bool right;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class AnswersToTwentyOne : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswersToTwentyOne, AreJudgedByTheirLeadingInteger) {
    // Static, so that the search through the seeds runs once for all the cases.
    static const Problem product = find_multiplication(7, 3, 9);
    EXPECT_EQ(product.check_answer(GetParam().line), GetParam().right) << '"' << GetParam().line << '"';
}

// Blanks, a plus sign and zeros may lead, and text may follow the number. 4294967317 is 2^32 + 21,
// so it counts as 21 when only its low 32 bits are kept.
INSTANTIATE_TEST_SUITE_P(Lines, AnswersToTwentyOne,
                         ::testing::Values(AnswerCase{"21", true}, AnswerCase{"  +21", true},
                                           AnswerCase{"21 apples", true}, AnswerCase{"021", true},
                                           AnswerCase{"-21", false}, AnswerCase{"twenty-one", false},
                                           AnswerCase{"   ", false}, AnswerCase{"4294967317", true}));

TEST(Problem, NeverDrawsZeroAndKeepsTextsAgreeingWithFactors) {
    Problem problem = drawn_after_seed(12345, 3);
    for (int i = 0; i < 20000; ++i) {
        const std::int32_t first = problem.first_factor();
        const std::int32_t second = problem.second_factor();
        ASSERT_NE(first, 0);
        ASSERT_NE(second, 0);
        ASSERT_LE(std::abs(first), 3);
        ASSERT_LE(std::abs(second), 3);
        // A division shows first * second as its dividend, so its answer is the second factor.
        const std::int32_t result = problem.operation() == '*' ? first * second : second;
        ASSERT_EQ(problem.answer_text(), std::to_string(result));
        ASSERT_TRUE(problem.check_answer(problem.answer_text()));
        problem.advance();
    }
}

TEST(Problem, WideRangesYieldOnlyTheirLowest32768Values) {
    Problem problem = drawn_after_seed(99, 20000);
    for (int i = 0; i < 20000; ++i) {
        ASSERT_GE(problem.first_factor(), -20000);
        // A draw has 15 bits and so adds at most 32767 to the lowest value: -20000 + 32767 =
        // 12767.
        ASSERT_LE(problem.first_factor(), 12767);
        ASSERT_LE(problem.second_factor(), 12767);
        problem.advance();
    }
}

TEST(Problem, LongestQuestionOfTheLargestBoundFitsWhole) {
    RandomSource::seed(0);
    // Each range holds a single value, so the product is -9998244 whatever is drawn, and only the
    // choice of operation needs the loop below.
    Problem problem(-3162, -3162, 3162, 3162, 2);
    while (problem.operation() != '/') {
        problem.advance();
    }
    EXPECT_STREQ(problem.prompt_text(), "-9998244 / -3162 = ");
}

TEST(Problem, TextsStayWithinTheirFieldsForExtremeRanges) {
    constexpr std::int32_t LOWEST = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t HIGHEST = std::numeric_limits<std::int32_t>::max();
    RandomSource::seed(7);
    // The first range spans every 32-bit value and the second only the lowest, so products pass 32
    // bits. The strict length checks leave room for the terminating zero.
    Problem problem(LOWEST, HIGHEST, LOWEST, LOWEST, 1);
    for (int i = 0; i < 200; ++i) {
        ASSERT_LT(std::strlen(problem.prompt_text()), static_cast<std::size_t>(PROBLEM_TEXT_CAPACITY));
        ASSERT_LT(std::strlen(problem.answer_text()), static_cast<std::size_t>(PROBLEM_TEXT_CAPACITY));
        ASSERT_TRUE(problem.check_answer(problem.answer_text()));
        problem.advance();
    }
}

}  // namespace
