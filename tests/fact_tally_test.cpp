// What the answers to a fact add up to: which fact it is, the median time,
// and whether it is fluent, missed or slow.

#include "report/class/fact_tally.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

AnswerRecord question(std::int32_t left, char operation, std::int32_t right) {
    AnswerRecord answer;
    answer.left = left;
    answer.operation = operation;
    answer.right = right;
    answer.answer = operation == '*' ? left * right : left / right;
    return answer;
}

TEST(Facts, AreTheMagnitudesOfAProductUnorderedAndOfAQuotientInOrder) {
    const std::vector<std::pair<AnswerRecord, std::string>> cases = {
        {question(-7, '*', 8), "7 * 8"},    {question(8, '*', 7), "7 * 8"},
        {question(7, '*', -8), "7 * 8"},    {question(-8, '*', -7), "7 * 8"},
        {question(-56, '/', 8), "56 / 8"},  {question(56, '/', -7), "56 / 7"},
        {question(-96, '/', -8), "96 / 8"}, {question(INT32_MIN, '/', 1), "2147483648 / 1"},
    };
    for (const auto& [answer, text] : cases) {
        EXPECT_EQ(fact_text(fact_of(answer)), text);
    }
    EXPECT_FALSE(fact_of(question(56, '/', 8)) == fact_of(question(56, '/', 7)));
    EXPECT_TRUE(comes_before(fact_of(question(12, '*', 12)), fact_of(question(2, '/', 1))));
}

TEST(Facts, ASignSlipIsAWrongAnswerOfTheRightMagnitude) {
    AnswerRecord answer = question(-7, '*', 8);
    for (const auto& [given, slip] : std::vector<std::pair<std::optional<std::int32_t>, bool>>{
             {56, true}, {-56, false}, {55, false}, {std::nullopt, false}}) {
        answer.given = given;
        answer.was_right = given == answer.answer;
        EXPECT_EQ(is_sign_slip(answer), slip) << given.value_or(0);
    }
}

TEST(TimeCounts, GiveTheExactMedianOfShortAndLongTimes) {
    const std::vector<std::pair<std::vector<std::int64_t>, std::int64_t>> cases = {
        {{}, 0},
        {{21}, 210},
        {{21, 24}, 225},
        {{50, 10, 30}, 300},
        {{0, 0, 7000, 90000}, 35000},
        {{90000, 100000, 5}, 900000},
    };
    for (const auto& [tenths, median] : cases) {
        TimeCounts counts;
        TimeCounts halves[2];
        for (std::size_t i = 0; i < tenths.size(); ++i) {
            counts.add(tenths[i]);
            halves[i % 2].add(tenths[i]);
        }
        halves[0].add(halves[1]);
        EXPECT_EQ(counts.median_hundredths(), median);
        EXPECT_EQ(halves[0].median_hundredths(), median);
    }
}

}  // namespace
