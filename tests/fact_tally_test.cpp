// What the answers to a fact add up to: which fact it is, the median time,
// and whether it is fluent, missed or slow.

#include "report/class/fact_tally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// The right answer is worked out from the operands, so a product must fit in int32_t, and the
// divisor may not be 0, nor -1 under INT32_MIN.
AnswerRecord question(std::int32_t left, char operation, std::int32_t right) {
    AnswerRecord answer;
    answer.left = left;
    answer.operation = operation;
    answer.right = right;
    answer.answer = operation == '*' ? left * right : left / right;
    return answer;
}

TEST(Facts, AreTheMagnitudesOfAProductUnorderedAndOfAQuotientInOrder) {
    // A product puts its smaller magnitude first, so -7 * 8 and 8 * 7 are one fact, while a
    // quotient keeps its order. The magnitude of INT32_MIN, 2147483648, does not fit in int32_t.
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
    // The operation outweighs the numbers: 12 * 12 still sorts ahead of 2 / 1.
    EXPECT_TRUE(comes_before(fact_of(question(12, '*', 12)), fact_of(question(2, '/', 1))));
}

TEST(Facts, ASignSlipIsAWrongAnswerOfTheRightMagnitude) {
    AnswerRecord answer = question(-7, '*', 8);
    for (const auto& [given, slip] : std::vector<std::pair<std::optional<std::int32_t>, bool>>{
             {56, true}, {-56, false}, {55, false}, {std::nullopt, false}}) {
        answer.given = given;
        // An empty optional equals no number, so a question left unanswered is wrong here without
        // being a slip.
        answer.was_right = given == answer.answer;
        EXPECT_EQ(is_sign_slip(answer), slip) << given.value_or(0);
    }
}

TEST(AnswerTimes, GiveTheExactMedianOfShortAndLongTimes) {
    // Times go in as tenths and the median comes out in hundredths, which keeps the mean of two
    // middle times whole: 21 and 24 give (21 + 24) * 5 = 225.
    const std::vector<std::pair<std::vector<std::int64_t>, std::int64_t>> cases = {
        {{}, 0},
        {{21}, 210},
        {{21, 24}, 225},
        {{50, 10, 30}, 300},
        {{0, 0, 7000, 90000}, 35000},
        {{90000, 100000, 5}, 900000},
    };
    for (const auto& [tenths, median] : cases) {
        AnswerTimes counts;
        AnswerTimes halves[2];
        for (std::size_t i = 0; i < tenths.size(); ++i) {
            counts.add(tenths[i]);
            halves[i % 2].add(tenths[i]);
        }
        halves[0].add(halves[1]);
        EXPECT_EQ(counts.median_hundredths(), median);
        EXPECT_EQ(halves[0].median_hundredths(), median);
    }
}

// Many times, kept in every form they take (within the object, listed,
// counted by value, apart) and merged from pieces in every form, copied
// and moved: the median is that of all of them, sorted.
TEST(AnswerTimes, KeepEveryTimeInEveryFormTheyTake) {
    // The fixed seed makes the engine give the same sequence on each run, so a failure can be
    // repeated.
    std::mt19937 draw(12);
    for (const std::size_t answers : {1, 3, 5, 63, 64, 65, 200, 5000}) {
        std::vector<std::int64_t> tenths;
        for (std::size_t i = 0; i < answers; ++i) {
            // About one time in fifty is 1024 or more. The others stay below 1024 and lean towards
            // small values, because their limit is drawn too, so many repeat.
            tenths.push_back(draw() % 50 == 0 ? 1024 + draw() % 100000 : draw() % (1 + draw() % 1024));
        }
        AnswerTimes whole;
        AnswerTimes pieces[3];
        for (std::size_t i = 0; i < tenths.size(); ++i) {
            whole.add(tenths[i]);
            // Every third time goes to piece 0, the rest of the first half to piece 1 and the
            // remainder to piece 2. With one answer, pieces 1 and 2 stay empty, so merging empty
            // tallies is covered too.
            pieces[i % 3 == 0 ? 0 : i < tenths.size() / 2 ? 1 : 2].add(tenths[i]);
        }
        AnswerTimes merged = pieces[2];
        merged.add(pieces[0]);
        AnswerTimes moved = std::move(pieces[1]);
        merged.add(moved);
        AnswerTimes::Counted counted;
        whole.count_into(counted);
        std::sort(tenths.begin(), tenths.end());
        // For an odd count both indexes name the same middle time, and twice five turns tenths
        // into hundredths; for 64 they are 31 and 32.
        const std::int64_t median = (tenths[(answers - 1) / 2] + tenths[answers / 2]) * 5;
        EXPECT_EQ(whole.median_hundredths(), median) << answers;
        EXPECT_EQ(merged.median_hundredths(), median) << answers;
        EXPECT_EQ(merged.count(), static_cast<std::int64_t>(answers));
        EXPECT_EQ(counted.median_hundredths(), median) << answers;
    }
}

}  // namespace
