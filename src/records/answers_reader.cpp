#include "records/answers_reader.h"

#include <algorithm>
#include <limits>

#include "records/answers_format.h"
#include "records/ascii.h"
#include "records/grading.h"
#include "records/written_integer.h"

namespace {

constexpr int FIELD_COUNT = 8;
constexpr std::size_t LONGEST_NAME = 255;

bool unescape_name(std::string_view text, std::string& name) {
    if (std::none_of(text.begin(), text.end(), [](char c) { return c == '\\' || c == '\r'; })) {
        // A test's lines come together, each with the same name.
        if (name != text) {
            name.assign(text);
        }
        return name.size() <= LONGEST_NAME;
    }
    name.clear();
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r') {
            return false;
        }
        if (text[at] != '\\') {
            name += text[at];
            continue;
        }
        // A backslash at the very end finds no code and is refused, as is one before an unlisted
        // letter.
        const char code = ++at < text.size() ? text[at] : '\0';
        const char c = code == 't' ? '\t' : code == 'n' ? '\n' : code == 'r' ? '\r' : code == '\\' ? '\\' : '\0';
        if (c == '\0') {
            return false;
        }
        name += c;
    }
    return name.size() <= LONGEST_NAME;
}

bool read_question(std::string_view text, AnswerRecord& record) {
    const std::size_t first_blank = text.find(' ');
    // In 11 * -4 the first blank is at 2, the sign at 3 and the second blank at 4, so the right
    // number starts at 5. The length is tested before the second blank is looked at.
    if (first_blank == std::string_view::npos || first_blank + 3 > text.size() || text[first_blank + 2] != ' ') {
        return false;
    }
    record.operation = text[first_blank + 1];
    return (record.operation == '*' || record.operation == '/') &&
           read_written_integer(text.substr(0, first_blank), record.left) &&
           read_written_integer(text.substr(first_blank + 3), record.right) && record.left != 0 && record.right != 0;
}

bool answers_question(const AnswerRecord& record) {
    const std::int64_t left = record.left;
    const std::int64_t right = record.right;
    const std::int64_t answer = record.answer;
    // Division is checked by multiplying back, so a remainder cannot slip through: -96 / -8 is 12
    // because 12 * -8 is -96. The 64-bit operands hold the product of any two 32-bit numbers.
    return record.operation == '*' ? left * right == answer : answer * right == left;
}

// Seconds to a tenth: digits, a point, one digit.
bool read_tenths(std::string_view text, std::int64_t& tenths) {
    std::int64_t whole = 0;
    // The point must be second from the end: in 12.7 it is at 2, giving 12 and 7, or 127 tenths. A
    // text shorter than that gets place 0 and is refused by the length test.
    const std::size_t point = text.size() - std::min<std::size_t>(text.size(), 2);
    if (text.size() < 3 || text[point] != '.' || !is_ascii_digit(text[point + 1]) || text[0] == '-' ||
        !read_written_integer(text.substr(0, point), whole) ||
        whole > std::numeric_limits<std::int64_t>::max() / 10 - 1) {
        return false;
    }
    tenths = whole * 10 + (text[point + 1] - '0');
    return true;
}

}  // namespace

namespace {

// The line without the mark of a problem drawn for review, and whether it
// had one.
bool take_review_mark(std::string_view& line) {
    const std::string_view mark = REVIEW_TEXT;
    if (line.size() <= mark.size() || line.substr(line.size() - mark.size()) != mark ||
        line[line.size() - mark.size() - 1] != '\t') {
        return false;
    }
    line.remove_suffix(mark.size() + 1);
    return true;
}

// Reads a start stamp into record; one written as the line before's was is
// not read again, as a test's lines share it.
bool read_start(std::string_view field, AnswerRecord& record) {
    if (field != record.stamp_text) {
        record.stamp_text.clear();
        if (!read_time_stamp(field, record.start_time)) {
            return false;
        }
        record.stamp_text = field;
    }
    return true;
}

}  // namespace

// Whether a line, without its line end, has the fields of an answers line:
// what tells an answers file from a records file.
bool has_answer_fields(std::string_view line) {
    // This takes the mark off the function's own view; the caller's line keeps it.
    take_review_mark(line);
    return std::count(line.begin(), line.end(), '\t') == FIELD_COUNT - 1;
}

// A line's start alone, for a reader that wants only the order of the lines.
bool read_answer_start(std::string_view line, AnswerRecord& record) {
    const std::size_t name_end = line.find('\t');
    const std::size_t start_end = name_end == std::string_view::npos ? name_end : line.find('\t', name_end + 1);
    return start_end != std::string_view::npos &&
           read_start(line.substr(name_end + 1, start_end - name_end - 1), record);
}

// A line's name alone, for a reader that wants only some students' lines
// and so need not read the rest of the others.
bool read_answer_name(std::string_view line, std::string& name) {
    const std::size_t end = line.find('\t');
    return end != std::string_view::npos && unescape_name(line.substr(0, end), name);
}

// Reads a line without its line end into record; none when it is what the
// drill writes, else what is wrong with it: "malformed question".
const char* read_answer_line(std::string_view line, AnswerRecord& record) {
    record.for_review = take_review_mark(line);
    std::string_view fields[FIELD_COUNT];
    int count = 0;
    // The name may be long, so its end is searched for; the other fields are
    // short, and stepped over byte by byte.
    std::size_t start = line.find('\t');
    if (start == std::string_view::npos) {
        return "not the 8 fields of an answer";
    }
    fields[count++] = line.substr(0, start++);
    for (std::size_t at = start; at < line.size(); ++at) {
        if (line[at] == '\t') {
            if (count == FIELD_COUNT - 1) {
                return "not the 8 fields of an answer";
            }
            fields[count++] = line.substr(start, at - start);
            start = at + 1;
        }
    }
    if (count != FIELD_COUNT - 1) {
        return "not the 8 fields of an answer";
    }
    fields[count] = line.substr(start);
    if (!unescape_name(fields[0], record.student_name)) {
        return "malformed name";
    }
    if (!read_start(fields[1], record)) {
        return "malformed starting time";
    }
    if (!read_written_integer(fields[2], record.number) || record.number < 1 || record.number > MOST_PROBLEMS) {
        return "malformed problem number";
    }
    if (!read_question(fields[3], record)) {
        return "malformed question";
    }
    if (!read_written_integer(fields[4], record.answer) || !answers_question(record)) {
        return "answer not that of the question";
    }
    record.given.reset();
    if (!fields[5].empty() && !read_written_integer(fields[5], record.given.emplace())) {
        return "malformed given answer";
    }
    if (fields[6] != RIGHT_TEXT && fields[6] != WRONG_TEXT) {
        return "neither right nor wrong";
    }
    record.was_right = fields[6] == RIGHT_TEXT;
    if (record.was_right != (record.given == record.answer)) {
        return "verdict not that of the given answer";
    }
    if (!read_tenths(fields[7], record.tenths)) {
        return "malformed seconds";
    }
    return nullptr;
}
