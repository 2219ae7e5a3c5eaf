#include "records/answers_reader.h"

#include <algorithm>
#include <limits>

#include "records/answers_format.h"
#include "records/ascii.h"
#include "records/grading.h"

namespace {

constexpr int FIELD_COUNT = 8;
constexpr std::size_t LONGEST_NAME = 255;

// An integer as %d or %lld writes it: no plus, no leading zero, no -0.
// Read by hand, as millions of lines are read at once.
template <typename Integer>
bool read_integer(std::string_view text, Integer& value) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.size() > std::numeric_limits<Integer>::digits10 + 1 ||
        (digits[0] == '0' && text.size() > 1)) {
        return false;
    }
    // Summed negative, which holds the least value too.
    std::int64_t sum = 0;
    for (const char c : digits) {
        if (!is_ascii_digit(c)) {
            return false;
        }
        if (sum < (std::numeric_limits<std::int64_t>::min() + (c - '0')) / 10) {
            return false;
        }
        sum = sum * 10 - (c - '0');
    }
    if (!negative && sum == std::numeric_limits<std::int64_t>::min()) {
        return false;
    }
    const std::int64_t result = negative ? sum : -sum;
    if (result < std::numeric_limits<Integer>::min() || result > std::numeric_limits<Integer>::max()) {
        return false;
    }
    value = static_cast<Integer>(result);
    return true;
}

bool unescape_name(std::string_view text, std::string& name) {
    if (text.find_first_of("\\\r") == std::string_view::npos) {
        name.assign(text);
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
    if (first_blank == std::string_view::npos || first_blank + 3 > text.size() || text[first_blank + 2] != ' ') {
        return false;
    }
    record.operation = text[first_blank + 1];
    return (record.operation == '*' || record.operation == '/') &&
           read_integer(text.substr(0, first_blank), record.left) &&
           read_integer(text.substr(first_blank + 3), record.right) && record.left != 0 && record.right != 0;
}

bool answers_question(const AnswerRecord& record) {
    const std::int64_t left = record.left;
    const std::int64_t right = record.right;
    const std::int64_t answer = record.answer;
    return record.operation == '*' ? left * right == answer : answer * right == left;
}

// Seconds to a tenth: digits, a point, one digit.
bool read_tenths(std::string_view text, std::int64_t& tenths) {
    std::int64_t whole = 0;
    const std::size_t point = text.size() - std::min<std::size_t>(text.size(), 2);
    if (text.size() < 3 || text[point] != '.' || !is_ascii_digit(text[point + 1]) || text[0] == '-' ||
        !read_integer(text.substr(0, point), whole) || whole > std::numeric_limits<std::int64_t>::max() / 10 - 1) {
        return false;
    }
    tenths = whole * 10 + (text[point + 1] - '0');
    return true;
}

}  // namespace

bool has_answer_fields(std::string_view line) { return std::count(line.begin(), line.end(), '\t') == FIELD_COUNT - 1; }

const char* read_answer_line(std::string_view line, AnswerRecord& record) {
    std::string_view fields[FIELD_COUNT];
    int count = 0;
    std::size_t start = 0;
    for (; count < FIELD_COUNT - 1; ++count) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            return "not the 8 fields of an answer";
        }
        fields[count] = line.substr(start, tab - start);
        start = tab + 1;
    }
    fields[count] = line.substr(start);
    if (fields[count].find('\t') != std::string_view::npos) {
        return "not the 8 fields of an answer";
    }
    if (!unescape_name(fields[0], record.student_name)) {
        return "malformed name";
    }
    if (fields[1] != record.stamp_text) {
        record.stamp_text.clear();
        if (!read_time_stamp(fields[1], record.start_time)) {
            return "malformed starting time";
        }
        record.stamp_text = fields[1];
    }
    if (!read_integer(fields[2], record.number) || record.number < 1 || record.number > MOST_PROBLEMS) {
        return "malformed problem number";
    }
    if (!read_question(fields[3], record)) {
        return "malformed question";
    }
    if (!read_integer(fields[4], record.answer) || !answers_question(record)) {
        return "answer not that of the question";
    }
    record.given.reset();
    if (!fields[5].empty() && !read_integer(fields[5], record.given.emplace())) {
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
