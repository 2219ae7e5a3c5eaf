#include "report/class/fact_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace {

Fact fact_number(std::uint32_t number) { return {'*', number / 1000 + 1, number % 1000 + 1}; }

// Of fact `number`, how many answers it is given, the first of them wrong
// on every fifth fact; every 97th is answered often enough that its times
// are kept apart from the tally.
std::uint32_t answers_to(std::uint32_t number) { return number % 97 == 0 ? 9 : number % 3 + 1; }
std::int64_t tenths_of(std::uint32_t number, std::uint32_t answer) { return 10 + number % 50 + 7 * answer; }

}  // namespace

// However many facts a table holds, and however they came, as two tables
// merged, each fact's answers add up in one tally, and a finished table
// gives them sorted by fact. A class has a few facts; made-up answers may
// give one student tens of thousands.
TEST(FactTable, AddsUpEachFactOnceAndGivesThemSortedHoweverMany) {
    for (const std::uint32_t facts : {0U, 1U, 300U, 4095U, 4096U, 4097U, 12305U}) {
        std::vector<std::uint32_t> numbers;
        for (std::uint32_t number = 0; number < facts; ++number) {
            numbers.insert(numbers.end(), answers_to(number), number);
        }
        std::shuffle(numbers.begin(), numbers.end(), std::mt19937(facts));
        FactTable tables[2];
        std::vector<std::uint32_t> given(facts, 0);
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const std::uint32_t number = numbers[i];
            const bool wrong = number % 5 == 0 && given[number] == 0;
            tables[i % 2][fact_number(number)].add(!wrong, false, tenths_of(number, given[number]++));
        }
        tables[0].merge(std::move(tables[1]));
        EXPECT_TRUE(tables[1].entries().empty()) << facts;
        tables[0].finish();

        std::vector<Fact> sorted(facts);
        std::vector<std::uint32_t> order(facts);
        std::iota(order.begin(), order.end(), 0U);
        std::transform(order.begin(), order.end(), sorted.begin(), fact_number);
        std::sort(sorted.begin(), sorted.end(), comes_before);
        std::vector<Fact> kept;
        for (const auto& [fact, tally] : tables[0].entries()) {
            kept.push_back(fact);
            const std::uint32_t number = (fact.left - 1) * 1000 + fact.right - 1;
            ASSERT_LT(number, facts);
            EXPECT_EQ(tally.asked(), answers_to(number)) << facts << ": " << fact_text(fact);
            EXPECT_EQ(tally.wrong, number % 5 == 0 ? 1U : 0U) << facts << ": " << fact_text(fact);
            // Times 7 tenths apart: the median is the middle one's, or the mean of the middle two.
            const std::uint32_t count = answers_to(number);
            EXPECT_EQ(tally.times.median_hundredths(), 10 * tenths_of(number, 0) + 35 * (count - 1))
                << facts << ": " << fact_text(fact);
        }
        EXPECT_EQ(kept, sorted) << facts;
    }
}
