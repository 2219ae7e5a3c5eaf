#include "records/figures_check.h"

#include "records/grading.h"

namespace {

constexpr int END_TIME_LINE = 3;
constexpr int ELAPSED_LINE = 5;
constexpr int DESCRIPTION_LINE = 6;
constexpr int RESULT_LINE = 8;
constexpr int RATING_LINE = 9;
// A clock set back during a test makes it end before it began, in its
// stamps and in its elapsed time; by more than this it is no clock change.
constexpr std::int64_t LONGEST_CLOCK_CHANGE = 3600;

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

bool ends_too_long_before_start(const TestRecord& test) {
    return test.end_time && test.start_time &&
           wall_clock_seconds(*test.end_time) < wall_clock_seconds(*test.start_time) - LONGEST_CLOCK_CHANGE;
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
    if (test.elapsed_time < -LONGEST_CLOCK_CHANGE) {
        return FiguresFault{ELAPSED_LINE, "an elapsed time more than an hour below zero"};
    }
    if (ends_too_long_before_start(test)) {
        return FiguresFault{END_TIME_LINE, "the test ends more than an hour before it starts"};
    }
    if (!score_fits(test)) {
        return FiguresFault{RATING_LINE, "the rating is not the timed score of the figures"};
    }
    return std::nullopt;
}
