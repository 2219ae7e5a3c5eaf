/*
 * Checks how typed text becomes a 32-bit integer, with one table for the accepted and refused
 * forms and another for numbers too large to fit. Both run through the same test body, which
 * compares the whole optional, so a refused text and a typed 0 stay distinct.
 */
#include "console/integer_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> value;
};

void PrintTo(const IntegerCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseIntegerCases : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ParseIntegerCases, ReadsTheLeadingInteger) {
    EXPECT_EQ(parse_integer(GetParam().text), GetParam().value) << "text: \"" << GetParam().text << '"';
}

// Leading white space and one sign are allowed, but a digit must come right after them. Reading is
// decimal and stops at the first other character, so "0x1A" gives 0.
INSTANTIATE_TEST_SUITE_P(Forms, ParseIntegerCases,
                         ::testing::Values(IntegerCase{"  -7", -7}, IntegerCase{"+7", 7}, IntegerCase{"007", 7},
                                           IntegerCase{"7 apples", 7}, IntegerCase{"0x1A", 0},
                                           IntegerCase{"\t\v\f\r\n 12", 12}, IntegerCase{"-0", 0},
                                           IntegerCase{"x7", std::nullopt}, IntegerCase{"-", std::nullopt},
                                           IntegerCase{"+", std::nullopt}, IntegerCase{"- 7", std::nullopt},
                                           IntegerCase{"+-7", std::nullopt}, IntegerCase{"--7", std::nullopt},
                                           IntegerCase{"", std::nullopt}, IntegerCase{"   ", std::nullopt}));

// Numbers out of range wrap instead of being refused: 4294967303 - 4294967296 = 7. The row of
// nines is one less than a multiple of 2 to the 32nd, hence -1. The lowest value is written as a
// subtraction because 2147483648 does not fit in int.
INSTANTIATE_TEST_SUITE_P(WrapsModulo2To32, ParseIntegerCases,
                         ::testing::Values(IntegerCase{"2147483647", 2147483647},
                                           IntegerCase{"2147483648", -2147483647 - 1},
                                           IntegerCase{"-2147483648", -2147483647 - 1}, IntegerCase{"4294967296", 0},
                                           IntegerCase{"4294967303", 7}, IntegerCase{"-2147483649", 2147483647},
                                           IntegerCase{"99999999999999999999999999999999", -1}));

}  // namespace
