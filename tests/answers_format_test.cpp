// The answers file's lines, put together piece by piece, are the fields as
// printf writes them with the format that names them.

#include "records/answers_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Builds the expected line through `snprintf`, sharing only the name escaping, the format and the
// text constants with the code under test.
std::string as_printf_writes(const char* name, const char* stamp, const AnswerLine& line) {
    char escaped[ESCAPED_NAME_CAPACITY];
    escape_name(name, escaped);
    // Stays empty for a problem that was not answered, so the field is there but blank.
    char given[16] = "";
    if (line.has_given) {
        std::snprintf(given, sizeof given, "%d", line.given);
    }
    char text[ANSWER_LINE_CAPACITY];
    // Seconds are passed as whole seconds and a tenth: 12345 tenths go in as 1234 and 5.
    std::snprintf(text, sizeof text, ANSWER_LINE_FORMAT, escaped, stamp, line.number, line.left, line.operation,
                  line.right, line.answer, given, line.was_right ? RIGHT_TEXT : WRONG_TEXT,
                  static_cast<long long>(line.tenths / 10), static_cast<long long>(line.tenths % 10));
    // A problem drawn for review ends with one more field.
    const std::string written(text);
    // The line's closing newline is taken off first, so that the extra field lands before it.
    return line.for_review ? written.substr(0, written.size() - 1) + "\t" + REVIEW_TEXT + "\n" : written;
}

TEST(AnswerLines, AreTheFieldsAsPrintfWritesThem) {
    // Covers negative operands, a missing answer, both ends of `int`, a time too large for 32 bits
    // and a problem for review.
    const std::vector<AnswerLine> lines = {
        {1, 11, '*', -4, -44, true, -44, true, 32},
        {2, -96, '/', -8, 12, true, 8, false, 0},
        {20, -9998244, '/', -3162, 3162, false, 0, false, 12345},
        {100, 3162, '*', 3162, 9998244, true, INT_MIN, false, 9},
        {7, 1, '*', 1, 1, true, INT_MAX, false, 100000000000},
        {8, 7, '*', -8, -56, true, -56, true, 21, true},
    };
    const std::string long_name(255, '\t');
    for (const std::string& name : {std::string("Ann"), std::string("a\tb\\c\rd\ne"), long_name, std::string()}) {
        std::string expected;
        for (const AnswerLine& line : lines) {
            expected += as_printf_writes(name.c_str(), "Mon Mar 04 09:05:07 2024\n", line);
        }
        // Reserves the full capacity for each line, since one call writes them all back to back.
        std::vector<char> text(lines.size() * ANSWER_LINE_CAPACITY);
        const std::size_t length =
            format_answer_lines(name.c_str(), "Mon Mar 04 09:05:07 2024\n", lines.data(), lines.size(), text.data());
        EXPECT_EQ(std::string(text.data(), length), expected);
    }
}

// No byte of a name can end a line or a field.
TEST(AnswerLines, EscapeWhatCouldSplitOrForgeALine) {
    char escaped[ESCAPED_NAME_CAPACITY];
    escape_name("a\tb\nc\rd\\e", escaped);
    EXPECT_STREQ(escaped, "a\\tb\\nc\\rd\\\\e");
    escape_name(std::string(255, '\\').c_str(), escaped);
    // Each backslash becomes two, so 255 of them make 510 characters.
    EXPECT_EQ(std::string(escaped), std::string(510, '\\'));
}

}  // namespace
