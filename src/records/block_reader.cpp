#include "records/block_reader.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "records/ascii.h"
#include "records/block_format.h"
#include "records/written_integer.h"

namespace {

// The results line has the most placeholders: three %d and a %s.
constexpr int MOST_FIELDS = 4;

// The texts that stood for the placeholders of a format in a line.
struct Fields {
    std::string_view text[MOST_FIELDS];
    int count = 0;
};

// The point, the e and the plus are there for %g, which writes a large time as 1.5e+06.
bool is_number_character(char c) { return is_ascii_digit(c) || c == '-' || c == '+' || c == '.' || c == 'e'; }

// One of the block's formats, split once into its literal texts and the
// placeholders between them, so that a line is matched a text at a time.
// %d and %g take the number characters at their place; %s, always the last
// placeholder, takes what stands before the format's closing text.
class LineForm {
public:
    // Each piece is a literal and the placeholder after it; the last has '\0' for the end of the
    // line. Factor range [%d,%d] becomes "Factor range [" with d, "," with d, and "]" with the
    // end.
    explicit LineForm(const char* format) {
        std::string literal;
        for (const char* f = format; *f != '\0'; ++f) {
            if (*f != '%') {
                literal += *f;
            } else if (*++f == '%') {
                literal += '%';
            } else {
                pieces_.push_back({literal, *f});
                literal.clear();
            }
        }
        // Lines are matched without their line ends.
        if (!literal.empty() && literal.back() == '\n') {
            literal.pop_back();
        }
        pieces_.push_back({literal, '\0'});
    }

    // Walks the pieces from left to right, with `at` on the first character not yet matched.
    // Fields must be passed in fresh: texts are added from fields.count on, even by a match that
    // fails later.
    bool match(std::string_view line, Fields& fields) const {
        std::size_t at = 0;
        for (std::size_t i = 0; i < pieces_.size(); ++i) {
            const Piece& piece = pieces_[i];
            if (!holds_at(line, at, piece.literal)) {
                return false;
            }
            at += piece.literal.size();
            if (piece.placeholder == '\0') {
                return at == line.size();
            }
            if (piece.placeholder == 's') {
                // The closing text is sought at the end of the line, not at its first occurrence,
                // so a name may hold it: "Test results for a:b:" gives the name a:b.
                const std::string& closing = pieces_[i + 1].literal;
                if (line.size() - at < closing.size() || !holds_at(line, line.size() - closing.size(), closing)) {
                    return false;
                }
                fields.text[fields.count++] = line.substr(at, line.size() - closing.size() - at);
                return true;
            }
            const std::size_t start = at;
            // The run is not judged here and may be empty or no number, such as 1-2; the readers
            // that get the text decide.
            while (at < line.size() && is_number_character(line[at])) {
                ++at;
            }
            fields.text[fields.count++] = line.substr(start, at - start);
        }
        return false;
    }

    // The text before the first placeholder, and after the last.
    std::string_view opening() const { return pieces_.front().literal; }
    std::string_view closing() const { return pieces_.back().literal; }

private:
    struct Piece {
        std::string literal;
        char placeholder;
    };

    static bool holds_at(std::string_view line, std::size_t at, const std::string& text) {
        // The subtraction is unsigned, so `at` must not lie past the end of the line.
        return line.size() - at >= text.size() && line.compare(at, text.size(), text) == 0;
    }
    std::vector<Piece> pieces_;
};

// These are built at program start, in no fixed order against other files' globals, so no
// initializer elsewhere may rely on them.
const LineForm SEPARATOR_LINE(SEPARATOR_FORMAT);
const LineForm STUDENT_LINE(STUDENT_FORMAT);
const LineForm END_TIME_LINE(END_TIME_FORMAT);
const LineForm START_TIME_LINE(START_TIME_FORMAT);
const LineForm ELAPSED_LINE(ELAPSED_FORMAT);
const LineForm DESCRIPTION_LINE(DESCRIPTION_FORMAT);
const LineForm RANGE_LINE(RANGE_FORMAT);
const LineForm RESULT_LINE(RESULT_FORMAT);
const LineForm RATING_LINE(RATING_FORMAT);

bool is_grade_text(std::string_view text) {
    return (text.size() == 1 || (text.size() == 2 && text[1] == '+')) && text[0] >= 'A' && text[0] <= 'F';
}

bool read_student(std::string_view line, TestRecord& record) {
    Fields fields;
    if (!STUDENT_LINE.match(line, fields)) {
        return false;
    }
    // The drill ends a name at its first NUL byte, so a record never holds one.
    record.student_name = fields.text[0];
    return record.student_name.find('\0') == std::string_view::npos;
}

bool read_stamp_line(const LineForm& form, std::string_view line, std::optional<LocalTime>& time) {
    Fields fields;
    return form.match(line, fields) && read_time_stamp(fields.text[0], time);
}

bool read_elapsed(std::string_view line, TestRecord& record) {
    Fields fields;
    if (!ELAPSED_LINE.match(line, fields)) {
        return false;
    }
    const auto elapsed = read_decimal_seconds(fields.text[0], record.elapsed_time);
    // On failure the exact time is reset to zero rather than left from an earlier read.
    record.elapsed = elapsed.value_or(DecimalSeconds{});
    return elapsed.has_value();
}

bool read_description(std::string_view line, TestRecord& record) {
    Fields fields;
    return DESCRIPTION_LINE.match(line, fields) && read_written_integer(fields.text[0], record.problems);
}

bool read_range(std::string_view line, TestRecord& record) {
    Fields fields;
    // Ranges such as [-12,12] and [1,12] pass, but not [2,12]. The bound is tested before it is
    // negated, so the negation cannot overflow.
    return RANGE_LINE.match(line, fields) && read_written_integer(fields.text[0], record.factor_low) &&
           read_written_integer(fields.text[1], record.factor_bound) && record.factor_bound >= 1 &&
           (record.factor_low == -record.factor_bound || record.factor_low == 1);
}

// The results repeat the number of problems, which must agree.
bool read_result(std::string_view line, TestRecord& record) {
    Fields fields;
    std::int32_t problems = 0;
    if (!RESULT_LINE.match(line, fields) || !read_written_integer(fields.text[0], record.correct_count) ||
        !read_written_integer(fields.text[1], problems) || !read_written_integer(fields.text[2], record.percent) ||
        problems != record.problems || !is_grade_text(fields.text[3])) {
        return false;
    }
    record.grade_text = fields.text[3];
    return true;
}

bool read_rating(std::string_view line, TestRecord& record) {
    Fields fields;
    return RATING_LINE.match(line, fields) && read_written_integer(fields.text[0], record.score);
}

}  // namespace

// A line as read up to its line feed, without the carriage return of a
// CR LF line end.
std::string_view without_carriage_return(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

bool begins_like_separator(std::string_view text) {
    const std::string_view opening = SEPARATOR_LINE.opening();
    // Only the shorter length is compared, so a few dashes count as a possible start, while an
    // empty text does not. A longer text must hold the whole opening.
    const std::size_t compared = std::min(text.size(), opening.size());
    return compared > 0 && text.substr(0, compared) == opening.substr(0, compared);
}

// Where the separator begins in a line without its line end (after other
// text, if the line holds some), or nothing when the line is no separator.
std::optional<std::size_t> find_separator(std::string_view line) {
    const std::string_view opening = SEPARATOR_LINE.opening();
    const std::string_view closing = SEPARATOR_LINE.closing();
    // Most lines are told apart by their last characters alone.
    if (line.size() < opening.size() + closing.size() || line.back() != closing.back() ||
        line.substr(line.size() - closing.size()) != closing) {
        return std::nullopt;
    }
    Fields fields;
    // Three characters before the opening give 3; from there the rest of the line must match the
    // format to its end.
    const std::size_t start = line.find(opening);
    if (start == std::string_view::npos || !SEPARATOR_LINE.match(line.substr(start), fields)) {
        return std::nullopt;
    }
    return start;
}

// Reads line `number` (2 to 9) of a block, without its line end, into
// record. False when the line is not what the drill writes there.
bool read_block_line(int number, std::string_view line, TestRecord& record) {
    switch (number) {
        case 2:
            return read_student(line, record);
        case 3:
            return read_stamp_line(END_TIME_LINE, line, record.end_time);
        case START_TIME_BLOCK_LINE:
            return read_stamp_line(START_TIME_LINE, line, record.start_time);
        case 5:
            return read_elapsed(line, record);
        case 6:
            return read_description(line, record);
        case 7:
            return read_range(line, record);
        case 8:
            return read_result(line, record);
        case 9:
            return read_rating(line, record);
        default:
            return false;
    }
}

// What is wrong with a block whose line `number` (2 to 9) is not what the
// drill writes there: "malformed elapsed time".
const char* block_line_fault(int number) {
    constexpr const char* FAULTS[] = {"malformed student",      "malformed ending time", "malformed starting time",
                                      "malformed elapsed time", "malformed description", "malformed factor range",
                                      "malformed results",      "malformed rating"};
    return number >= 2 && number <= BLOCK_LINES ? FAULTS[number - 2] : "malformed record";
}
