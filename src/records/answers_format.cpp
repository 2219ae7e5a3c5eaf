#include "records/answers_format.h"

#include <cstdio>

void escape_name(const char* name, char (&escaped)[ESCAPED_NAME_CAPACITY]) {
    std::size_t at = 0;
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

std::size_t format_answer_lines(const char* student_name, const char* start_stamp, const AnswerLine* lines,
                                std::size_t count, char* text, std::size_t capacity) {
    char name[ESCAPED_NAME_CAPACITY];
    escape_name(student_name, name);
    std::size_t length = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const AnswerLine& line = lines[i];
        const std::size_t room = length < capacity ? capacity - length : 0;
        const int written =
            std::snprintf(text + (room > 0 ? length : 0), room, ANSWER_LINE_FORMAT, name, start_stamp, line.number,
                          line.question, line.answer, line.given, line.right ? RIGHT_TEXT : WRONG_TEXT,
                          static_cast<long long>(line.tenths / 10), static_cast<long long>(line.tenths % 10));
        length += written > 0 ? static_cast<std::size_t>(written) : 0;
    }
    return length;
}
