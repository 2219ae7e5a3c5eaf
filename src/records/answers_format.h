#pragma once

#include <cstddef>
#include <cstdint>

// The answers file, beside the records file: one line per problem of each finished test.

// The fields of an answers line as printf would write them, held to the writer by a test.
constexpr char ANSWER_LINE_FORMAT[] = "%s\t%.24s\t%d\t%d %c %d\t%d\t%s\t%s\t%lld.%lld\n";
constexpr const char* RIGHT_TEXT = "right";
constexpr const char* WRONG_TEXT = "wrong";
constexpr const char* REVIEW_TEXT = "review";
// The longest name escaped, with its terminator.
constexpr std::size_t ESCAPED_NAME_CAPACITY = 2 * 255 + 1;
// Room for a line with the longest name.
constexpr std::size_t ANSWER_LINE_CAPACITY = ESCAPED_NAME_CAPACITY + 136;

// One problem of a test, as it was asked and answered.
struct AnswerLine {
    std::int32_t number;
    std::int32_t left;  // the question: left, the operation, right
    char operation;
    std::int32_t right;
    std::int32_t answer;
    bool has_given;  // whether the answer held an integer
    std::int32_t given;
    bool was_right;
    std::int64_t tenths;  // of a second
    bool for_review = false;
};

// The name with tab, line feed, carriage return and backslash escaped.
void escape_name(const char* name, char (&escaped)[ESCAPED_NAME_CAPACITY]);

// Writes the lines of a test into text, `count` lines of ANSWER_LINE_CAPACITY; returns their length.
std::size_t format_answer_lines(const char* student_name, const char* start_stamp, const AnswerLine* lines,
                                std::size_t count, char* text);
