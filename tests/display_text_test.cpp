/*
 * Checks how text of arbitrary bytes is made valid UTF-8, made printable, measured in terminal
 * columns, and then cut or padded to a width. One table drives the first three, each row giving
 * the bytes and what every step must make of them; the cutting and padding tests stand alone.
 */
#include "report/views/text/display_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string FFFD = "\xEF\xBF\xBD";

struct TextCase {
    const char* what;
    std::string bytes;
    std::string valid;      // as valid_utf8 gives it
    // Unlike the valid text, this has control characters replaced too: an escape byte stays in the
    // one and becomes a mark in the other.
    std::string printable;  // as printable_text gives it
    std::size_t width;      // of the printable text
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }

class RecordedNames : public ::testing::TestWithParam<TextCase> {};

TEST_P(RecordedNames, BecomeTextThatCanBeShown) {
    EXPECT_EQ(valid_utf8(GetParam().bytes), GetParam().valid);
    EXPECT_EQ(printable_text(GetParam().bytes), GetParam().printable);
    std::string room;
    EXPECT_EQ(printable_view(GetParam().bytes, room), GetParam().printable);
    // Measured on the expected text, so a wrong replacement above cannot also upset this check.
    EXPECT_EQ(display_width(GetParam().printable), GetParam().width);
}

// A cut but well-begun sequence gives one mark, while bytes that can begin nothing valid give one
// each: E6 9D gives one, ED A0 80 three. The c1_control literals are split because \x85 would take
// the b as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Bytes, RecordedNames,
    ::testing::Values(
        TextCase{"ascii", "Ann", "Ann", "Ann", 3}, TextCase{"accents", "Zo\xC3\xAB", "Zo\xC3\xAB", "Zo\xC3\xAB", 3},
        TextCase{"combining_accent", "Zoe\xCC\x88", "Zoe\xCC\x88", "Zoe\xCC\x88", 3},
        TextCase{"wide", "\xE6\x9D\x8E\xE5\xB0\x8F", "\xE6\x9D\x8E\xE5\xB0\x8F", "\xE6\x9D\x8E\xE5\xB0\x8F", 4},
        TextCase{"emoji", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", 2},
        TextCase{"latin1_byte", "Jos\xE9", "Jos" + FFFD, "Jos" + FFFD, 4},
        TextCase{"cut_sequence", "a\xE6\x9D", "a" + FFFD, "a" + FFFD, 2},
        TextCase{"overlong", "\xC0\xAF", FFFD + FFFD, FFFD + FFFD, 2},
        TextCase{"surrogate", "\xED\xA0\x80", FFFD + FFFD + FFFD, FFFD + FFFD + FFFD, 3},
        TextCase{"beyond_unicode", "\xF4\x90\x80\x80", FFFD + FFFD + FFFD + FFFD, FFFD + FFFD + FFFD + FFFD, 4},
        TextCase{"terminal_escape", "\x1B[31mred", "\x1B[31mred", FFFD + "[31mred", 8},
        TextCase{"delete", "a\x7F", "a\x7F", "a" + FFFD, 2},
        TextCase{"tab_and_return", "a\tb\rc", "a\tb\rc", "a" + FFFD + "b" + FFFD + "c", 5},
        TextCase{"c1_control",
                 "a\xC2\x85"
                 "b",
                 "a\xC2\x85"
                 "b",
                 "a" + FFFD + "b", 3}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Shortened, CutsToTheColumnsWithAnEllipsis) {
    EXPECT_EQ(shortened("Annabel", 30), "Annabel");
    // The ellipsis fills one column itself, leaving 29 for letters.
    EXPECT_EQ(shortened(std::string(31, 'n'), 30), std::string(29, 'n') + "\xE2\x80\xA6");
    EXPECT_EQ(display_width(shortened(std::string(31, 'n'), 30)), 30U);
    // A wide character that would cross the limit goes whole.
    EXPECT_EQ(shortened("abc\xE6\x9D\x8E\xE5\xB0\x8F", 5), "abc\xE2\x80\xA6");
}

TEST(Padded, CountsColumnsNotBytes) {
    // Three bytes but two columns, so two spaces make four.
    EXPECT_EQ(padded_right("\xE6\x9D\x8E", 4), "\xE6\x9D\x8E  ");
    EXPECT_EQ(padded_left("Zo\xC3\xAB", 5), "  Zo\xC3\xAB");
    EXPECT_EQ(padded_left("too wide", 3), "too wide");
}

}  // namespace
