// Where a student's facts stand, by their last answers in the order they
// were written: what the drill reviews and the report lists alike.

#include "records/fact_history.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr Fact SEVEN_EIGHT{'*', 7, 8};

struct Answer {
    std::int64_t start;
    bool right;
    std::int64_t tenths;
};

struct Case {
    const char* what;
    std::vector<Answer> answers;  // in the order written
    FactState state;
    std::optional<std::int64_t> forgiven;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class FactStandings : public ::testing::TestWithParam<Case> {};

TEST_P(FactStandings, AreTheLastThreeAnswersAsWritten) {
    FactHistory history(30);
    for (const Answer& answer : GetParam().answers) {
        history.add("ann", {SEVEN_EIGHT, answer.right, answer.tenths, answer.start});
    }
    const std::vector<FactStanding>* facts = history.facts_of("ann");
    ASSERT_NE(facts, nullptr);
    ASSERT_EQ(facts->size(), 1U);
    EXPECT_EQ(facts->front().state(), GetParam().state);
    EXPECT_EQ(facts->front().forgiven_at, GetParam().forgiven);
    EXPECT_EQ(history.review_list("ann").empty(), GetParam().state == FactState::fluent);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FactStandings,
    ::testing::Values(
        Case{"quick", {{1, true, 10}}, FactState::fluent, std::nullopt},
        Case{"at_the_limit", {{1, true, 30}}, FactState::fluent, std::nullopt},
        Case{"past_the_limit", {{1, true, 31}}, FactState::slow, std::nullopt},
        Case{"wrong", {{1, false, 10}}, FactState::missed, std::nullopt},
        // Missed long ago, then right and quick three times: forgiven.
        Case{"forgiven", {{1, false, 10}, {2, true, 10}, {3, true, 10}, {4, true, 10}}, FactState::fluent, 4},
        // Forgiven at the third; the fourth changes nothing.
        Case{"forgiven_at_the_third",
             {{1, false, 10}, {2, true, 10}, {3, true, 10}, {4, true, 10}, {5, true, 9}},
             FactState::fluent,
             4},
        Case{"missed_again",
             {{2, true, 10}, {3, true, 10}, {4, true, 10}, {2, false, 10}},
             FactState::missed,
             std::nullopt},
        Case{"slow_then_quick", {{1, true, 90}, {2, true, 10}, {3, true, 10}, {4, true, 10}}, FactState::fluent, 4},
        Case{"slow_among_the_last", {{2, true, 10}, {3, true, 40}, {4, true, 10}}, FactState::slow, std::nullopt},
        // A seat whose clock is behind: written after the miss, the right
        // answers are the last ones, whatever their starts say.
        Case{"clock_behind",
             {{900, false, 10}, {810, true, 10}, {811, true, 10}, {812, true, 10}},
             FactState::fluent,
             812}),
    [](const auto& info) { return std::string(info.param.what); });

// Most often wrong first, then by fact; each student's own.
TEST(FactHistory, ListsTheFactsToReviewMostOftenWrongFirst) {
    FactHistory history(30);
    const Fact six_nine{'*', 6, 9};
    const Fact fifty_six_by_seven{'/', 56, 7};
    for (int round = 0; round < 2; ++round) {
        history.add("ann", {six_nine, false, 10, 1});
    }
    history.add("ann", {fifty_six_by_seven, true, 40, 1});
    history.add("ann", {SEVEN_EIGHT, false, 10, 1});
    history.add("bob", {SEVEN_EIGHT, true, 10, 1});
    const std::vector<Fact> expected{six_nine, SEVEN_EIGHT, fifty_six_by_seven};
    EXPECT_EQ(history.review_list("ann"), expected);
    EXPECT_TRUE(history.review_list("bob").empty());
    EXPECT_TRUE(history.review_list("cy").empty());
    EXPECT_EQ(history.facts_of("cy"), nullptr);
}

}  // namespace
