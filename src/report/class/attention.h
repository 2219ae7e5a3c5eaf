#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "report/class/diagnosis.h"
#include "report/class/student_summary.h"

// Who needs the teacher's attention first, and why: one rule, with its
// thresholds here, as the manual tells them.

// Days without a test, counted to the report's last day, that need it.
constexpr std::int64_t DAYS_AWAY = 7;
// The recent tests, against as many before them: results falling by this
// many points of mean percentage need it.
constexpr std::size_t TESTS_COMPARED = 3;
constexpr std::int64_t FALLING_POINTS = 10;
// Where answers are read: most of at least this many wrong answers being
// sign slips, and this many facts to practise.
constexpr std::int64_t WRONG_FOR_SLIPS = 4;
constexpr std::size_t MANY_FACTS = 10;

// How a student's results go: the mean percentage of the last
// TESTS_COMPARED tests, and of as many before them.
struct ResultsTrend {
    std::int64_t now;
    std::int64_t before;
};

// None for a student with too few tests to tell.
std::optional<ResultsTrend> results_trend(const StudentSummary& student);
// "results falling: 58% in the last 3 tests, 78% in the 3 before", rising
// or steady, by FALLING_POINTS either way.
std::string results_told(const ResultsTrend& trend);

struct AttentionNeeded {
    const StudentSummary* student;
    std::size_t place;  // among the students as the views list them
    std::vector<std::string> reasons;
    std::int64_t days_away;  // 0 where it is not a reason, the most for no test yet
};

// Why, the reasons one after another, as every view writes them.
std::string reasons_text(const AttentionNeeded& attention);

// Those who need attention that are named; the rest are counted, so that a
// class of any size costs a list of this length.
constexpr std::size_t ATTENTION_NAMED = 30;

struct AttentionList {
    std::vector<AttentionNeeded> named;
    std::size_t more = 0;
};

// The students, as the views list them, who need attention, most reasons
// first, then the longest away, then in the views' order. `today` is a day number, where known. `told` gives, of
// each student, what the answers tell; it is empty where answers are not
// read.
AttentionList needs_attention(const std::vector<const StudentSummary*>& students, std::optional<std::int64_t> today,
                              const std::vector<std::optional<AnswersTold>>& told);
