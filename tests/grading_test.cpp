/*
 * Checks the three figures a finished drill is graded by, each from a table of cases. The right
 * answers out of 20 become a percentage, the percentage picks a letter, and the percentage with
 * the count and the elapsed time makes the score. The score tests feed percent_right's result into
 * timed_score, so a fault in the first shows up in both. A last test repeats two scores under each
 * floating-point rounding mode.
 */
#include "records/grading.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <string>

namespace {

struct PercentCase {
    std::int32_t correct_count;
    std::int32_t percent;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PercentCase; otherwise a failure shows the case's raw bytes.
void PrintTo(const PercentCase& c, std::ostream* os) { *os << c.correct_count << " right"; }

class PercentRight : public ::testing::TestWithParam<PercentCase> {};

TEST_P(PercentRight, IsFiveTimesTheRightAnswers) {
    EXPECT_EQ(percent_right(GetParam().correct_count, 20), GetParam().percent);
}

INSTANTIATE_TEST_SUITE_P(Counts, PercentRight,
                         ::testing::Values(PercentCase{20, 100}, PercentCase{19, 95}, PercentCase{11, 55},
                                           PercentCase{0, 0}));

struct GradeCase {
    std::int32_t percent;
    const char* grade;
};

void PrintTo(const GradeCase& c, std::ostream* os) { *os << c.percent << "%"; }

class LetterGrade : public ::testing::TestWithParam<GradeCase> {};

TEST_P(LetterGrade, TakesTheFirstStepReached) {
    // The filler shows that a one-letter grade is properly ended: writing only the F would leave
    // "Fx".
    char grade_text[GRADE_TEXT_CAPACITY] = "xx";
    const char* returned = letter_grade(GetParam().percent, grade_text);
    // This compares addresses, not text: the function must hand back the caller's own buffer.
    EXPECT_EQ(returned, grade_text);
    EXPECT_STREQ(grade_text, GetParam().grade) << "percent " << GetParam().percent;
}

// Each step is tried at its lowest percentage and just below it: 98 is A+ and 97 is A, 90 is still
// A and 89 is B+. Values beyond 0 to 100 fall to the end steps.
INSTANTIATE_TEST_SUITE_P(Boundaries, LetterGrade,
                         ::testing::Values(GradeCase{150, "A+"}, GradeCase{100, "A+"}, GradeCase{98, "A+"},
                                           GradeCase{97, "A"}, GradeCase{90, "A"}, GradeCase{89, "B+"},
                                           GradeCase{88, "B+"}, GradeCase{87, "B"}, GradeCase{80, "B"},
                                           GradeCase{79, "C+"}, GradeCase{78, "C+"}, GradeCase{77, "C"},
                                           GradeCase{70, "C"}, GradeCase{69, "D+"}, GradeCase{68, "D+"},
                                           GradeCase{67, "D"}, GradeCase{60, "D"}, GradeCase{59, "F"},
                                           GradeCase{0, "F"}, GradeCase{-5, "F"}));

struct ScoreCase {
    std::int32_t correct_count;
    double elapsed_time;
    std::int32_t score;
};

void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.correct_count << " right in " << c.elapsed_time << " s"; }

class TimedScore : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(TimedScore, DividesAccuracyByTime) {
    const ScoreCase& c = GetParam();
    EXPECT_EQ(timed_score(c.correct_count, percent_right(c.correct_count, 20), c.elapsed_time), c.score)
        << c.correct_count << " right in " << c.elapsed_time << " s";
}

// The score is percent * right / seconds with the fraction cut: 15 right in 90 s is 75 * 15 / 90 =
// 12.5, so 12. A time under one second, even a negative one, counts as one, hence 2000 at most for
// 20 right.
INSTANTIATE_TEST_SUITE_P(Figures, TimedScore,
                         ::testing::Values(ScoreCase{20, 95, 21}, ScoreCase{15, 90, 12}, ScoreCase{19, 250, 7},
                                           ScoreCase{19, 95, 19}, ScoreCase{0, 1, 0}, ScoreCase{0, 0, 0},
                                           ScoreCase{20, 0, 2000}, ScoreCase{20, 0.5, 2000}, ScoreCase{20, -3, 2000},
                                           ScoreCase{20, 1.0, 2000}, ScoreCase{20, 2000, 1}, ScoreCase{20, 2001, 0},
                                           ScoreCase{10, 40, 12}, ScoreCase{20, 1900, 1}));

TEST(TimedScore, CutsTheQuotientInEveryRoundingMode) {
    const int saved_mode = std::fegetround();
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TONEAREST, FE_TOWARDZERO}) {
        std::fesetround(mode);
        EXPECT_EQ(timed_score(10, 50, 40.0), 12) << "rounding mode " << mode;
        // 95 * 19 / 37 is about 48.8, which rounding to nearest would make 49; the 12.5 above
        // would not show that, since a tie goes to the even 12.
        EXPECT_EQ(timed_score(19, 95, 37.0), 48) << "rounding mode " << mode;
    }
    // The mode belongs to the thread and would leak into later tests. EXPECT_EQ carries on after a
    // failure, so this line is still reached.
    std::fesetround(saved_mode);
}

}  // namespace
