// The marks of a test, worked out from its figures: the drill writes them
// and the report checks them by the same rules.

#include "records/grading.h"

#include <cstring>

namespace {

struct GradeStep {
    std::int32_t lowest_percent;
    const char* grade;
};

// Must stay in descending order, as the first step reached wins: 89 fails 98 and 90 and gets B+.
constexpr GradeStep GRADE_SCALE[] = {
    {98, "A+"}, {90, "A"}, {88, "B+"}, {80, "B"}, {78, "C+"}, {70, "C"}, {68, "D+"}, {60, "D"},
};
constexpr const char* FAILING_GRADE = "F";

const char* grade_for(std::int32_t percent) {
    for (const GradeStep& step : GRADE_SCALE) {
        if (step.lowest_percent <= percent) {
            return step.grade;
        }
    }
    return FAILING_GRADE;
}

}  // namespace

// The number of problems must not be zero. 2 of 3 gives 200 / 3, cut to 66.
std::int32_t percent_right(std::int32_t correct_count, std::int32_t problems) { return correct_count * 100 / problems; }

// Writes the grade for percent into grade_text and returns grade_text, so
// the call can stand as an argument of a formatted print.
const char* letter_grade(std::int32_t percent, char (&grade_text)[GRADE_TEXT_CAPACITY]) {
    std::strncpy(grade_text, grade_for(percent), GRADE_TEXT_CAPACITY);
    return grade_text;
}

// Rewards accuracy and speed together: right answers times percentage per
// second, where anything under one second counts as one.
std::int32_t timed_score(std::int32_t correct_count, std::int32_t percent, double elapsed_time) {
    const double divisor = elapsed_time >= 1.0 ? elapsed_time : 1.0;
    // Conversion to an integer truncates toward zero in any rounding mode.
    return static_cast<std::int32_t>(static_cast<double>(correct_count * percent) / divisor);
}
