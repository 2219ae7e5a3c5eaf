// Who needs the teacher's attention first, and why, by the one rule.

#include "report/class/attention.h"

#include <gtest/gtest.h>

#include "records/local_time.h"

#include <string>
#include <vector>

namespace {

const std::int64_t TODAY = day_number(2023, 12, 9);

StudentSummary student(const std::string& name, std::optional<std::int32_t> days_ago,
                       const std::vector<std::int32_t>& percents = {90}) {
    StudentSummary summary;
    summary.name = name;
    summary.tests = days_ago ? static_cast<std::int64_t>(percents.size()) : 0;
    if (days_ago) {
        summary.last_day = static_cast<std::int32_t>(TODAY - *days_ago);
        for (std::size_t i = 0; i < percents.size(); ++i) {
            summary.recent.push_back({OrderKey{static_cast<std::int64_t>(i), 0}, percents[i]});
        }
    }
    return summary;
}

std::string listed(const AttentionList& needed) {
    std::string text;
    for (const AttentionNeeded& attention : needed.named) {
        text += attention.student->name + ":";
        for (const std::string& reason : attention.reasons) {
            text += " " + reason + ";";
        }
        text += "\n";
    }
    return needed.more > 0 ? text + "and " + std::to_string(needed.more) + " more\n" : text;
}

// A class whose needs are known by construction.
TEST(Attention, NamesWhoNeedsItMostReasonsFirstThenTheLongestAway) {
    StudentSummary away_in_the_period = student("Cy", std::nullopt);
    away_in_the_period.last_day_in_record = static_cast<std::int32_t>(TODAY - 40);
    const std::vector<StudentSummary> students = {
        student("Ann", 3, {90, 90, 90, 90, 90, 90}),
        student("Ben", 7),
        away_in_the_period,
        student("Dee", 0, {90, 90, 90, 70, 72, 74}),
        student("Eve", 0, {90, 88, 86, 84, 82, 80}),
        student("Fay", 6),
        student("Gus", std::nullopt),
        student("Hal", 0, {100, 100, 90, 80}),
    };
    std::vector<const StudentSummary*> listed_students;
    for (const StudentSummary& s : students) {
        listed_students.push_back(&s);
    }
    std::vector<std::optional<AnswersTold>> told(students.size());
    told[5] = AnswersTold{6, 4, 12};  // Fay: most of her wrong answers sign slips
    told[0] = AnswersTold{3, 3, 9};   // Ann: too few wrong, too few facts
    EXPECT_EQ(listed(needs_attention(listed_students, TODAY, told, ATTENTION_NAMED)),
              "Fay: most wrong answers sign slips: 4 of 6; 12 facts to practise;\n"
              "Gus: no test yet;\n"
              "Cy: not practised for 40 days, since 2023-10-30;\n"
              "Ben: not practised for 7 days, since 2023-12-02;\n"
              "Dee: results falling: 72% in the last 3 tests, 90% in the 3 before;\n");
    // The table reads no answers; without a day, nobody is away.
    EXPECT_EQ(listed(needs_attention(listed_students, std::nullopt, {}, ATTENTION_NAMED)),
              "Gus: no test yet;\n"
              "Dee: results falling: 72% in the last 3 tests, 90% in the 3 before;\n");
}

// However large the class, the list names the most needing and counts the
// rest, the same as a list sorted whole would.
TEST(Attention, NamesTheMostNeedingOfAnyNumberAndCountsTheRest) {
    std::vector<StudentSummary> students;
    for (int away = 0; away < 1000; ++away) {
        students.push_back(student("S" + std::to_string(away), 7 + (away * 37) % 1000));
    }
    std::vector<const StudentSummary*> listed_students;
    for (const StudentSummary& s : students) {
        listed_students.push_back(&s);
    }
    const AttentionList list = needs_attention(listed_students, TODAY, {}, ATTENTION_NAMED);
    ASSERT_EQ(list.named.size(), ATTENTION_NAMED);
    EXPECT_EQ(list.more, 1000 - ATTENTION_NAMED);
    for (std::size_t i = 0; i < list.named.size(); ++i) {
        EXPECT_EQ(list.named[i].days_away, 1006 - static_cast<std::int64_t>(i)) << i;
    }
}

}  // namespace
