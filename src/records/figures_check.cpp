// Whether a block's figures agree with each other as the drill's own
// grading makes them, so that a hand-edited block cannot pass for a test.

#include "records/figures_check.h"

#include "records/grading.h"

namespace {

constexpr int DESCRIPTION_LINE = 6;
constexpr int RESULT_LINE = 8;
constexpr int RATING_LINE = 9;

// The stamps may disagree with the elapsed time by any clock change during
// the test, and a drill that timed tests by the time of day wrote times
// below zero, which count as a second.

// The elapsed time is %g's rounding of the time the drill measured, so the
// score may have been worked out from any time that rounds to it.
bool score_fits(const TestRecord& test) {
    const double rounding = test.elapsed.rounding();
    const std::int32_t highest = timed_score(test.correct_count, test.percent, test.elapsed_time - rounding);
    const std::int32_t lowest = timed_score(test.correct_count, test.percent, test.elapsed_time + rounding);
    return test.score >= lowest && test.score <= highest;
}

bool grade_fits(const TestRecord& test) {
    char grade[GRADE_TEXT_CAPACITY];
    return test.grade_text == letter_grade(test.percent, grade);
}

}  // namespace

std::optional<FiguresFault> inconsistent_figures(const TestRecord& test) {
    if (test.problems < 1 || test.problems > MOST_PROBLEMS) {
        return FiguresFault{DESCRIPTION_LINE, "the number of problems is not 1 to 100"};
    }
    if (test.correct_count < 0 || test.correct_count > test.problems) {
        return FiguresFault{RESULT_LINE, "the right answers are not 0 to the problems"};
    }
    if (test.percent != percent_right(test.correct_count, test.problems)) {
        return FiguresFault{RESULT_LINE, "the percentage is not that of the right answers"};
    }
    if (!grade_fits(test)) {
        return FiguresFault{RESULT_LINE, "the grade is not that of the percentage"};
    }
    if (!score_fits(test)) {
        return FiguresFault{RATING_LINE, "the rating is not the timed score of the figures"};
    }
    return std::nullopt;
}
