/*
 * Feeds exact bytes through a temporary stream to read_line and checks the lines that come back.
 * Most cases go through lines_of, which collects lines until the first false; the tests on end of
 * input call read_line themselves, to see what a further call does and whether the buffer is left
 * alone. One LineInput serves all the reads of a stream, because the end of input has to be
 * remembered between calls.
 */
#include "console/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temporary_stream.h"

namespace {

// A constant of its own, since inside a literal such as "\x1acd" the hex escape would swallow the
// letters after it.
const std::string CTRL_Z(1, '\x1a');

// Every line read_line gives for the input, up to its first false.
std::vector<std::string> lines_of(const std::string& bytes) {
    const TemporaryStream stream(bytes);
    LineInput input{stream.get()};
    std::vector<std::string> lines;
    char buffer[LINE_CAPACITY];
    while (read_line(input, buffer)) {
        // Copies up to the first NUL, so a line with a NUL byte inside comes out short: "a\0b" is
        // seen as "a".
        lines.emplace_back(buffer);
    }
    return lines;
}

struct LineCase {
    const char* what;
    std::string input;
    std::vector<std::string> lines;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.what; }

class ReadLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadLineCases, GivesTheLinesTyped) { EXPECT_EQ(lines_of(GetParam().input), GetParam().lines); }

// Only a CR right before the LF belongs to the line end, so "a\r\r\n" keeps one CR. Ctrl-Z first
// on a line ends the input; further on it drops the rest of the line with its line end, so "ab",
// Ctrl-Z, "cd" and then "xy" read as "abxy". A second Ctrl-Z right after such a dropped rest
// counts as first on a line. The NUL case needs its explicit length of 6, or the string would end
// at the NUL.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, ReadLineCases,
    ::testing::Values(LineCase{"cr_lf", "12\r\n", {"12"}}, LineCase{"lone_lf", "\n", {""}},
                      LineCase{"cr_lf_alone", "\r\n\r\n", {"", ""}}, LineCase{"no_line_end", "7", {"7"}},
                      LineCase{"nothing", "", {}}, LineCase{"cr_inside", "a\rb\n", {"a\rb"}},
                      LineCase{"cr_at_end_of_input", "a\r", {"a\r"}}, LineCase{"double_cr", "a\r\r\n", {"a\r"}},
                      LineCase{"ctrl_z_first", CTRL_Z + "\nabc\n", {}},
                      LineCase{"ctrl_z_mid_line", "ab" + CTRL_Z + "cd\nxy\n", {"abxy"}},
                      LineCase{"ctrl_z_after_a_line", "one\n" + CTRL_Z + "two\n", {"one"}},
                      LineCase{
                          "ctrl_z_starts_line_after_dropped_rest", "ab" + CTRL_Z + "\n" + CTRL_Z + "\nzz\n", {"ab"}},
                      LineCase{"nul_byte", std::string("a\0b\nc\n", 6), {"a", "c"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ReadLine, KeepsTheFirst255CharactersAndDropsTheRestOfTheLine) {
    const std::string first(255, 'a');
    // The 10000 dropped characters must not come back as lines of their own, which the count of 2
    // would reveal.
    const auto lines = lines_of(first + std::string(10000, 'b') + "\r\nnext\n");
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0], first);
    EXPECT_EQ(lines[1], "next");
}

struct CutCase {
    const char* what;
    std::string line;
    std::string kept;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.what; }

class LongLineCuts : public ::testing::TestWithParam<CutCase> {};

// A name of 254 letters and an é was kept with half the é.
TEST_P(LongLineCuts, EndAtTheLastWholeCharacter) {
    EXPECT_EQ(lines_of(GetParam().line + "\nnext\n"), (std::vector<std::string>{GetParam().kept, "next"}));
}

// These fillers set where the limit of 255 bytes falls within the character that follows: after
// 254 letters one byte still fits, after 253 two do.
const std::string A253(253, 'a');
const std::string A254(254, 'a');

// A character cut by the limit is dropped whole, so 253 letters and a four-byte character keep
// just the letters. Bytes that form no valid character count singly and stay. The byte beyond the
// limit matters: \xc3 at position 255 goes when \xa9 follows, but stays when x does.
INSTANTIATE_TEST_SUITE_P(Utf8, LongLineCuts,
                         ::testing::Values(CutCase{"two_bytes_split", A254 + "\xc3\xa9", A254},
                                           CutCase{"two_bytes_fit", A253 + "\xc3\xa9x", A253 + "\xc3\xa9"},
                                           CutCase{"three_bytes_split_after_one", A254 + "\xe6\x9d\x8e", A254},
                                           CutCase{"three_bytes_split_after_two", A253 + "\xe6\x9d\x8e", A253},
                                           CutCase{"four_bytes_split", A253 + "\xf0\x9f\x98\x80", A253},
                                           CutCase{"invalid_byte_is_one_character", A254 + "\xff\xfe", A254 + "\xff"},
                                           CutCase{"lone_lead_before_ascii", A254 + "\xc3x", A254 + "\xc3"},
                                           CutCase{"stray_continuations_are_characters",
                                                   std::string(255, '\x80') + "\x80", std::string(255, '\x80')}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(ReadLine, CtrlZInTheDroppedRestOfALongLineJoinsTheNextLine) {
    const std::string first(255, 'a');
    // Ctrl-Z takes the line end with it, so "more" still belongs to the overlong line and is
    // dropped too; "next" is the first new line.
    const auto lines = lines_of(first + "bb" + CTRL_Z + "\nmore\nnext\n");
    EXPECT_EQ(lines, (std::vector<std::string>{first, "next"}));
}

TEST(ReadLine, LeavesTheBufferAsItWasAtEndOfInput) {
    const TemporaryStream stream("7");
    LineInput input{stream.get()};
    char buffer[LINE_CAPACITY];
    ASSERT_TRUE(read_line(input, buffer));
    // The buffer still holds the 7 from the first call, so a failed read must not clear it.
    EXPECT_FALSE(read_line(input, buffer));
    EXPECT_STREQ(buffer, "7");
}

// A terminal delivers more after the user ends input with Ctrl-D, as a
// stream does that is read again after more was written to it; the drill
// must not read on.
TEST(ReadLine, EndOfInputIsFinal) {
    const TemporaryStream stream;
    LineInput input{stream.get()};
    char buffer[LINE_CAPACITY] = "before";
    EXPECT_FALSE(read_line(input, buffer));
    std::fputs("typed later\n", stream.get());
    // Rewinding clears the stream's own end-of-file mark and makes the new text readable, so the
    // second false can only come from what the LineInput remembers. It is also required between
    // writing to a stream and reading from it.
    std::rewind(stream.get());
    EXPECT_FALSE(read_line(input, buffer));
    EXPECT_STREQ(buffer, "before");
}

TEST(ReadLine, CtrlZFirstOnALineEndsInputForGood) {
    const TemporaryStream stream("\x1a\nlater\n");
    LineInput input{stream.get()};
    char buffer[LINE_CAPACITY] = "before";
    EXPECT_FALSE(read_line(input, buffer));
    // The text "later" still follows in the stream, so this call would return a line if the end
    // were not kept.
    EXPECT_FALSE(read_line(input, buffer));
    EXPECT_STREQ(buffer, "before");
}

}  // namespace
