#include "console/line_input.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string CTRL_Z(1, '\x1a');

// Every line read_line gives for the input, up to its first false.
std::vector<std::string> lines_of(const std::string& bytes) {
    std::istringstream input(bytes);
    std::vector<std::string> lines;
    char buffer[LINE_CAPACITY];
    while (read_line(input, buffer)) {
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
    const auto lines = lines_of(first + std::string(10000, 'b') + "\r\nnext\n");
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0], first);
    EXPECT_EQ(lines[1], "next");
}

TEST(ReadLine, CtrlZInTheDroppedRestOfALongLineJoinsTheNextLine) {
    const std::string first(255, 'a');
    const auto lines = lines_of(first + "bb" + CTRL_Z + "\nmore\nnext\n");
    EXPECT_EQ(lines, (std::vector<std::string>{first, "next"}));
}

TEST(ReadLine, LeavesTheBufferAsItWasAtEndOfInput) {
    std::istringstream input("7");
    char buffer[LINE_CAPACITY];
    ASSERT_TRUE(read_line(input, buffer));
    EXPECT_FALSE(read_line(input, buffer));
    EXPECT_STREQ(buffer, "7");
}

// A terminal can deliver more after the user ends input; the drill must not
// read on.
class InputAfterEnd : public std::streambuf {
public:
    explicit InputAfterEnd(std::string later) : later_(std::move(later)) {}

protected:
    int_type underflow() override {
        if (!ended_once_) {
            ended_once_ = true;
            return traits_type::eof();
        }
        setg(later_.data(), later_.data(), later_.data() + later_.size());
        return later_.empty() ? traits_type::eof() : traits_type::to_int_type(later_[0]);
    }

private:
    std::string later_;
    bool ended_once_ = false;
};

TEST(ReadLine, EndOfInputIsFinal) {
    InputAfterEnd source("typed later\n");
    std::istream input(&source);
    char buffer[LINE_CAPACITY] = "before";
    EXPECT_FALSE(read_line(input, buffer));
    EXPECT_FALSE(read_line(input, buffer));
    EXPECT_STREQ(buffer, "before");
}

class FlushCounter : public std::stringbuf {
public:
    int flushes = 0;

protected:
    int sync() override {
        ++flushes;
        return 0;
    }
};

TEST(ReadLine, FlushesTiedOutputBeforeWaiting) {
    FlushCounter screen;
    std::ostream console(&screen);
    std::istringstream input("x\n");
    input.tie(&console);
    char buffer[LINE_CAPACITY];
    ASSERT_TRUE(read_line(input, buffer));
    EXPECT_EQ(screen.flushes, 1);
}

}  // namespace
