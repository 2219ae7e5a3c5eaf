#pragma once

#include <cstddef>
#include <cstdint>

// The answers file, beside the records file: one line per problem of each
// finished test, standing alone, with tab-separated fields:
//
//   name  start  number  question  answer  given  right|wrong  seconds
//
// The name and the starting stamp are those of the test's records block, so
// that a line joins its block; the name is escaped (\t, \n, \r, \\) so that
// no byte of it can split or forge a line. The question is the two numbers
// and the sign between them (11 * -4, -96 / -8), `given` the integer read
// from the answer or empty where it held none, and the seconds, from the
// question shown to the answer read, are to a tenth.

constexpr char ANSWER_LINE_FORMAT[] = "%s\t%.24s\t%d\t%s\t%s\t%s\t%s\t%lld.%lld\n";
constexpr const char* RIGHT_TEXT = "right";
constexpr const char* WRONG_TEXT = "wrong";
constexpr int QUESTION_CAPACITY = 24;
constexpr int NUMBER_CAPACITY = 20;
// The longest name escaped, with its terminator.
constexpr std::size_t ESCAPED_NAME_CAPACITY = 2 * 255 + 1;
// Room for a line with the longest name.
constexpr std::size_t ANSWER_LINE_CAPACITY = ESCAPED_NAME_CAPACITY + 128;

// One problem of a test, as it was answered.
struct AnswerLine {
    std::int32_t number;
    char question[QUESTION_CAPACITY];
    char answer[NUMBER_CAPACITY];
    char given[NUMBER_CAPACITY];  // empty where the answer held no integer
    bool right;
    std::int64_t tenths;  // of a second
};

// The name with tab, line feed, carriage return and backslash escaped.
void escape_name(const char* name, char (&escaped)[ESCAPED_NAME_CAPACITY]);

// Writes the lines of a test into text, cut to capacity and terminated;
// returns the length of them all.
std::size_t format_answer_lines(const char* student_name, const char* start_stamp, const AnswerLine* lines,
                                std::size_t count, char* text, std::size_t capacity);
