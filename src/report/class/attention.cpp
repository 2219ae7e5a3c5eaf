// Who needs the teacher's attention first, and why: one rule, with its
// thresholds here, as the manual tells them.

#include "report/class/attention.h"

#include <algorithm>
#include <limits>

#include "report/views/rows/test_rows.h"

namespace {

// Half the count is added before dividing, which rounds to the nearest whole: 70, 71 and 72 with a
// sum of 213 give 214 / 3 = 71. The range must not be empty, or this divides by zero.
std::int64_t mean_of(const std::vector<std::pair<OrderKey, std::int32_t>>& recent, std::size_t from, std::size_t to) {
    std::int64_t sum = 0;
    for (std::size_t i = from; i < to; ++i) {
        sum += recent[i].second;
    }
    return (sum + static_cast<std::int64_t>(to - from) / 2) / static_cast<std::int64_t>(to - from);
}

// The rounded means are compared: 78 to 68 falls, 78 to 69 is steady.
bool falls(const ResultsTrend& trend) { return trend.before - trend.now >= FALLING_POINTS; }

std::optional<std::string> falling(const StudentSummary& student) {
    const std::optional<ResultsTrend> trend = results_trend(student);
    if (!trend || !falls(*trend)) {
        return std::nullopt;
    }
    return results_told(*trend);
}

}  // namespace

// "results falling: 58% in the last 3 tests, 78% in the 3 before", rising
// or steady, by FALLING_POINTS either way.
std::string results_told(const ResultsTrend& trend) {
    const char* way = falls(trend) ? "falling" : trend.now - trend.before >= FALLING_POINTS ? "rising" : "steady";
    return "results " + std::string(way) + ": " + std::to_string(trend.now) + "% in the last " +
           std::to_string(TESTS_COMPARED) + " tests, " + std::to_string(trend.before) + "% in the " +
           std::to_string(TESTS_COMPARED) + " before";
}

std::optional<ResultsTrend> results_trend(const StudentSummary& student) {
    const auto& recent = student.recent;
    if (recent.size() < 2 * TESTS_COMPARED) {
        return std::nullopt;
    }
    const std::size_t end = recent.size();
    // The end of `recent` is taken as the latest. With 8 tests, places 5 to 7 are now and 2 to 4
    // before; the older two play no part.
    return ResultsTrend{mean_of(recent, end - TESTS_COMPARED, end),
                        mean_of(recent, end - 2 * TESTS_COMPARED, end - TESTS_COMPARED)};
}

namespace {

// The place differs for each student, so no two are equal and the unstable sort gives one fixed
// order.
bool needs_more(const AttentionNeeded& a, const AttentionNeeded& b) {
    if (a.reasons.size() != b.reasons.size()) {
        return a.reasons.size() > b.reasons.size();
    }
    return a.days_away != b.days_away ? a.days_away > b.days_away : a.place < b.place;
}

// The most needing `count` of those found, in order.
void keep_first(std::vector<AttentionNeeded>& needed, std::size_t count) {
    std::sort(needed.begin(), needed.end(), needs_more);
    if (needed.size() > count) {
        needed.erase(needed.begin() + static_cast<std::ptrdiff_t>(count), needed.end());
    }
}

}  // namespace

// The students, as the views list them, who need attention, most reasons
// first, then the longest away, then in the views' order. `today` is a day number, where known. `told` gives, of
// each student, what the answers tell; it is empty where answers are not
// read.
AttentionList needs_attention(const std::vector<const StudentSummary*>& students, std::optional<std::int64_t> today,
                              const std::vector<std::optional<AnswersTold>>& told, std::size_t most_named) {
    std::vector<AttentionNeeded> needed;
    std::size_t found = 0;
    for (std::size_t place = 0; place < students.size(); ++place) {
        const StudentSummary& student = *students[place];
        AttentionNeeded attention{&student, place, {}, 0};
        const std::optional<std::int32_t> last =
            student.last_day_in_record ? student.last_day_in_record : student.last_day;
        if (!last && student.tests == 0) {
            // Never practised is the longest away of all.
            attention.days_away = std::numeric_limits<std::int64_t>::max();
            attention.reasons.push_back("no test yet");
        } else if (last && today && *today - *last >= DAYS_AWAY) {
            attention.days_away = *today - *last;
            attention.reasons.push_back("not practised for " + std::to_string(attention.days_away) + " days, since " +
                                        iso_date(*last));
        }
        if (std::optional<std::string> fall = falling(student)) {
            attention.reasons.push_back(std::move(*fall));
        }
        if (place < told.size() && told[place]) {
            const AnswersTold& answers = *told[place];
            if (answers.wrong >= WRONG_FOR_SLIPS && 2 * answers.sign_slips > answers.wrong) {
                attention.reasons.push_back("most wrong answers sign slips: " + std::to_string(answers.sign_slips) +
                                            " of " + std::to_string(answers.wrong));
            }
            if (answers.to_practise >= MANY_FACTS) {
                attention.reasons.push_back(std::to_string(answers.to_practise) + " facts to practise");
            }
        }
        if (!attention.reasons.empty()) {
            ++found;
            needed.push_back(std::move(attention));
            if (needed.size() == 2 * most_named) {
                keep_first(needed, most_named);
            }
        }
    }
    keep_first(needed, most_named);
    return {std::move(needed), found - std::min(found, most_named)};
}

std::string reasons_text(const AttentionNeeded& attention) {
    std::string text;
    for (const std::string& reason : attention.reasons) {
        text += (text.empty() ? "" : "; ") + reason;
    }
    return text;
}
