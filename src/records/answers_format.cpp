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
// question shown to the answer read, are to a tenth. A problem drawn from
// the facts the student was to review has a ninth field, `review`.

#include "records/answers_format.h"

#include <algorithm>
#include <charconv>
#include <cstring>

void escape_name(const char* name, char (&escaped)[ESCAPED_NAME_CAPACITY]) {
    std::size_t at = 0;
    // Two bytes and the terminator must still fit, so an escape is never cut in half: 255 tabs
    // become 510 bytes and the terminator takes the 511th. A longer name is cut short without
    // notice.
    for (; *name != '\0' && at + 2 < sizeof escaped; ++name) {
        const char c = *name;
        const char code = c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : c == '\\' ? '\\' : '\0';
        if (code != '\0') {
            escaped[at++] = '\\';
            escaped[at++] = code;
        } else {
            escaped[at++] = c;
        }
    }
    escaped[at] = '\0';
}

namespace {

// Appends as %d and %lld write them.
char* put_number(char* at, long long value) { return std::to_chars(at, at + 24, value).ptr; }

char* put_text(char* at, const char* text, std::size_t length) {
    std::memcpy(at, text, length);
    return at + length;
}

}  // namespace

// Each line is put together from its pieces: printf took longer than the
// rest of a test's work.
std::size_t format_answer_lines(const char* student_name, const char* start_stamp, const AnswerLine* lines,
                                std::size_t count, char* text) {
    char name[ESCAPED_NAME_CAPACITY];
    escape_name(student_name, name);
    const std::size_t name_length = std::strlen(name);
    const std::size_t stamp_length = std::min<std::size_t>(std::strlen(start_stamp), 24);
    char* at = text;
    for (std::size_t i = 0; i < count; ++i) {
        const AnswerLine& line = lines[i];
        at = put_text(at, name, name_length);
        *at++ = '\t';
        at = put_text(at, start_stamp, stamp_length);
        *at++ = '\t';
        at = put_number(at, line.number);
        *at++ = '\t';
        at = put_number(at, line.left);
        *at++ = ' ';
        *at++ = line.operation;
        *at++ = ' ';
        at = put_number(at, line.right);
        *at++ = '\t';
        at = put_number(at, line.answer);
        *at++ = '\t';
        // With no integer given the two tabs stand together, so the later fields keep their
        // places.
        if (line.has_given) {
            at = put_number(at, line.given);
        }
        *at++ = '\t';
        at = put_text(at, line.was_right ? RIGHT_TEXT : WRONG_TEXT, 5);
        *at++ = '\t';
        // 127 tenths are written as 12.7; the count must not be negative.
        at = put_number(at, line.tenths / 10);
        *at++ = '.';
        *at++ = static_cast<char>('0' + line.tenths % 10);
        if (line.for_review) {
            *at++ = '\t';
            at = put_text(at, REVIEW_TEXT, 6);
        }
        *at++ = '\n';
    }
    // No terminator is written; the returned length alone marks the end.
    return static_cast<std::size_t>(at - text);
}
