#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "report/class/diagnosis.h"
#include "report/class/student_summary.h"

// Who needs the teacher's attention first, and why: one rule, its thresholds here.

// Days without a test, counted to the report's last day, that need it.
constexpr std::int64_t DAYS_AWAY = 7;
// Results falling by this many points of mean percentage, recent tests against earlier ones.
constexpr std::size_t TESTS_COMPARED = 3;
constexpr std::int64_t FALLING_POINTS = 10;
// Where answers are read: mostly sign slips among this many wrong answers; this many facts to practise.
constexpr std::int64_t WRONG_FOR_SLIPS = 4;
constexpr std::size_t MANY_FACTS = 10;

// How a student's results go: the mean percentage of the last tests, and of as many before them.
struct ResultsTrend {
    std::int64_t now;
    std::int64_t before;
};

// None for a student with too few tests to tell.
std::optional<ResultsTrend> results_trend(const StudentSummary& student);
// "results falling: 58% in the last 3 tests, 78% in the 3 before", rising or steady.
std::string results_told(const ResultsTrend& trend);

struct AttentionNeeded {
    const StudentSummary* student;
    std::size_t place;  // among the students as the views list them
    std::vector<std::string> reasons;
    std::int64_t days_away;  // 0 where it is not a reason, the most for no test yet
};

// Why, the reasons one after another, as every view writes them.
std::string reasons_text(const AttentionNeeded& attention);

// Those who need attention that are named; the rest are counted.
constexpr std::size_t ATTENTION_NAMED = 30;

struct AttentionList {
    std::vector<AttentionNeeded> named;
    std::size_t more = 0;
};

// The students who need attention, most reasons first, at most `most_named`; `told` is empty without answers.
AttentionList needs_attention(const std::vector<const StudentSummary*>& students, std::optional<std::int64_t> today,
                              const std::vector<std::optional<AnswersTold>>& told, std::size_t most_named);
