// Elapsed times kept as the decimal texts they were written as, and summed
// without the rounding of binary fractions.

#include "records/decimal_seconds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The sum is compared as text, because a double could not show whether every digit was kept.
struct SumCase {
    const char* what;
    std::vector<std::string> times;  // as %g writes them
    std::string sum;
};

void PrintTo(const SumCase& c, std::ostream* os) { *os << c.what; }

class DecimalSums : public ::testing::TestWithParam<SumCase> {};

TEST_P(DecimalSums, AreExactInPlainDecimal) {
    // The first pass adds the times in order. It also proves that each text can be read, which
    // lets the second pass take the optional's value without asking.
    DecimalSum sum;
    for (const std::string& text : GetParam().times) {
        double value = 0;
        const auto seconds = read_decimal_seconds(text, value);
        ASSERT_TRUE(seconds.has_value()) << text;
        sum.add(*seconds);
    }
    EXPECT_EQ(sum.text(), GetParam().sum);
    // Sums of parts add up to the sum of the whole, in either order.
    DecimalSum halves;
    // Times at even positions go to one part and those at odd positions to the other. The parts
    // are then joined with the later one first, so a sum that depended on order or grouping would
    // differ.
    DecimalSum first;
    DecimalSum second;
    for (std::size_t i = 0; i < GetParam().times.size(); ++i) {
        double value = 0;
        (i % 2 == 0 ? first : second).add(*read_decimal_seconds(GetParam().times[i], value));
    }
    halves.add(second);
    halves.add(first);
    EXPECT_EQ(halves.text(), GetParam().sum);
}

// Three times 0.1 in doubles gives slightly more than 0.3, and 1e+300 plus 1 would lose the 1.
// Here the latter must come out as 301 digits that begin and end with 1.
INSTANTIATE_TEST_SUITE_P(
    Times, DecimalSums,
    ::testing::Values(SumCase{"none", {}, "0"}, SumCase{"whole_seconds", {"95", "140", "0"}, "235"},
                      SumCase{"tenths_no_double_holds", {"0.1", "0.1", "0.1"}, "0.3"},
                      SumCase{"fractions_that_make_a_whole", {"0.5", "0.25", "0.25"}, "1"},
                      SumCase{"small_exponent", {"1.5e-05"}, "0.000015"},
                      SumCase{"large_exponent_and_a_second", {"1e+300", "1"}, "1" + std::string(299, '0') + "1"},
                      SumCase{"rounded_millions_and_a_tenth", {"1.23457e+06", "0.1"}, "1234570.1"},
                      SumCase{"clock_set_back", {"-60"}, "-60"}, SumCase{"set_back_and_forward", {"-60", "95"}, "35"},
                      SumCase{"below_zero_with_fractions", {"-0.5", "0.25"}, "-0.25"}),
    [](const auto& info) { return std::string(info.param.what); });

struct TextCase {
    const char* text;
    bool read;
};

class DecimalTexts : public ::testing::TestWithParam<TextCase> {};

// Only what %g writes is a time; anything else would not write back the same.
TEST_P(DecimalTexts, AreReadOnlyAsPercentGWritesThem) {
    double value = 0;
    EXPECT_EQ(read_decimal_seconds(GetParam().text, value).has_value(), GetParam().read) << GetParam().text;
}

// %g keeps six significant digits, drops trailing zeros and writes at least two exponent digits.
// So 999999 is read, but 1000000 is not, as %g writes it 1e+06; 0.10 and 1e6 fail the same
// comparison.
INSTANTIATE_TEST_SUITE_P(Forms, DecimalTexts,
                         ::testing::Values(TextCase{"0", true}, TextCase{"999999", true}, TextCase{"-60", true},
                                           TextCase{"1e+06", true}, TextCase{"0.0001", true}, TextCase{"1e-05", true},
                                           TextCase{"1000000", false}, TextCase{"095", false}, TextCase{"0.10", false},
                                           TextCase{"1e6", false}, TextCase{"1.0000001", false}, TextCase{"inf", false},
                                           TextCase{"nan", false}, TextCase{"", false}, TextCase{"+5", false},
                                           TextCase{"0x10", false}));

// The plain text may have far more digits than a double holds, so the rounding has to be done on
// the digits themselves.
struct FormCase {
    std::string plain;
    std::string g_form;
};

class GForms : public ::testing::TestWithParam<FormCase> {};

// A sum too long to show in a column is shown as %g shows a double.
TEST_P(GForms, AreWhatPercentGWrites) { EXPECT_EQ(g_form(GetParam().plain), GetParam().g_form); }

// An exact half goes to the even digit: 999998.5 gives 999998, while the slightly larger
// 999998.50001 gives 999999. 999999.5 rounds up to a seventh digit and so changes to the exponent
// form, 1e+06. The change at the small end lies between 0.0001 and 0.00001.
INSTANTIATE_TEST_SUITE_P(Sums, GForms,
                         ::testing::Values(FormCase{"0", "0"}, FormCase{"95", "95"}, FormCase{"-60", "-60"},
                                           FormCase{"190." + std::string(299, '0') + "1", "190"},
                                           FormCase{"1" + std::string(308, '0'), "1e+308"},
                                           FormCase{"0." + std::string(299, '0') + "1", "1e-300"},
                                           FormCase{"123456.7", "123457"}, FormCase{"999999.5", "1e+06"},
                                           FormCase{"999998.5", "999998"}, FormCase{"999998.50001", "999999"},
                                           FormCase{"-1234567", "-1.23457e+06"}, FormCase{"0.0001", "0.0001"},
                                           FormCase{"0.00001", "1e-05"}, FormCase{"0.000123456", "0.000123456"},
                                           FormCase{"100000000000000000000", "1e+20"}));

// Where a double holds the number, g_form is %g itself.
TEST(GForm, AgreesWithPercentGWhereADoubleHoldsTheNumber) {
    // Each of these is a sum of powers of two, so strtod reads it without error and printf rounds
    // the very number that g_form sees. 1048576 has seven digits and tests the exponent form.
    for (const char* plain : {"1", "10.5", "123.25", "0.5", "0.03125", "4096", "1048576", "7.75", "65536.5"}) {
        for (const char* sign : {"", "-"}) {
            const std::string text = std::string(sign) + plain;
            char written[32];
            std::snprintf(written, sizeof written, "%g", std::strtod(text.c_str(), nullptr));
            EXPECT_EQ(g_form(text), written) << text;
        }
    }
}

// Half a unit of the sixth significant digit, the most %g may have rounded.
TEST(DecimalSeconds, KnowHowMuchTheirTextMayHaveBeenRounded) {
    double value = 0;
    // Six digits of 2000 reach to the hundredths, 2000.00, so half a unit is 0.005. For
    // 1.23457e+06 the sixth digit counts tens, which gives 5. Zero has no significant digit and
    // counts as exact.
    EXPECT_DOUBLE_EQ(read_decimal_seconds("2000", value)->rounding(), 0.005);
    EXPECT_DOUBLE_EQ(read_decimal_seconds("1.23457e+06", value)->rounding(), 5.0);
    EXPECT_DOUBLE_EQ(read_decimal_seconds("0.1", value)->rounding(), 0.0000005);
    EXPECT_EQ(read_decimal_seconds("0", value)->rounding(), 0.0);
}

}  // namespace
