// The name a row shows as its student; where that may differ from the
// spelling recorded (names folded, or a roster), rows of CSV and JSON lines
// end with the recorded spelling too.
//
// How the tests view fits its width: with each test's end, and the name
// whole, where the width holds them; else without the end, the range in
// less room, and the name shortened to what is left.

#include "report/views/rows/test_rows.h"

#include <algorithm>

#include "records/local_time.h"
#include "report/class/student_summary.h"
#include "report/views/rows/row_text.h"
#include "report/views/text/display_text.h"
#include "report/views/text/number_text.h"

namespace {

// Fixed column widths, so that rows can be written as they are read; in the
// wide layout the name comes last and takes what room it needs.
constexpr int START_COLUMN = 19;
constexpr int SECONDS_COLUMN = 8;
constexpr int RANGE_COLUMN = 12;
constexpr int RESULT_COLUMN = 7;
constexpr int PERCENT_COLUMN = 4;
constexpr int GRADE_COLUMN = 5;
constexpr int SCORE_COLUMN = 5;
// The narrow layout's range, which holds [-12,12], and its result, which
// holds 19/20; wider ones widen their row.
constexpr int NARROW_RANGE_COLUMN = 8;
constexpr int NARROW_RESULT_COLUMN = 5;
// The two spaces that append_left and append_right write after a column; those must change with
// it.
constexpr std::size_t GAP = 2;
// Comes to 95: 79 for the eight columns and 16 for their gaps.
constexpr std::size_t WIDE_COLUMNS = 2 * START_COLUMN + SECONDS_COLUMN + RANGE_COLUMN + RESULT_COLUMN + PERCENT_COLUMN +
                                     GRADE_COLUMN + SCORE_COLUMN + 8 * GAP;
// Comes to 68, of which 14 are gaps, so a file's 80 columns leave 12 for the name.
constexpr std::size_t NARROW_COLUMNS = START_COLUMN + SECONDS_COLUMN + NARROW_RANGE_COLUMN + NARROW_RESULT_COLUMN +
                                       PERCENT_COLUMN + GRADE_COLUMN + SCORE_COLUMN + 7 * GAP;
// The room for names that makes the wide layout worth its width.
constexpr std::size_t WIDE_NAMES = 24;
constexpr std::size_t FILE_COLUMNS = 80;
constexpr std::size_t SHORTEST_NAME = 10;

}  // namespace

// Of a view `columns` wide: a terminal's width, or 0 for a file or a pipe,
// which fits 80 columns.
TestsLayout tests_layout(std::size_t columns) {
    const std::size_t width = columns == 0 ? FILE_COLUMNS : columns;
    if (width >= WIDE_COLUMNS + WIDE_NAMES) {
        return {true, 0};
    }
    return {false, std::max(SHORTEST_NAME, width > NARROW_COLUMNS ? width - NARROW_COLUMNS : 0)};
}

// 2024-03-04T09:05:07, or with another character between day and time; an
// empty text for a time not known.
std::string iso_time(const std::optional<LocalTime>& time, char between) {
    std::string text;
    if (time) {
        append_iso_time(*time, between, text);
    }
    return text;
}

// A factor range as the records write it: [-12,12], or [1,9] for positive
// factors.
std::string range_text(std::int32_t low, std::int32_t high) {
    return "[" + std::to_string(low) + "," + std::to_string(high) + "]";
}

// The day number times 86400 is the second at which that day begins, and the first ten characters
// of its time are the year, month and day.
std::string iso_date(std::int64_t day_number) { return iso_time(wall_clock_time(day_number * 86400)).substr(0, 10); }

std::string day_of_start(std::int64_t start_seconds) {
    return start_is_known({start_seconds, 0}) ? iso_date(day_number_of(start_seconds)) : "a day not known";
}

// Names go in as the table shows them, so that a name can neither drive the
// terminal a CSV is printed on nor make a reader refuse the file.
std::string csv_header_end(bool with_recorded) { return with_recorded ? ",recorded_name\r\n" : "\r\n"; }

// End a row of CSV or JSON lines with the recorded spelling where it is
// asked for.
void append_csv_recorded(const RowName& name, std::string_view recorded, std::string& rows) {
    if (name.with_recorded) {
        rows += ',';
        append_csv_text(printable_text(recorded), rows);
    }
    rows += "\r\n";
}

void append_jsonl_recorded(const RowName& name, std::string_view recorded, std::string& rows) {
    if (name.with_recorded) {
        rows += ",\"recorded_name\":";
        append_json_text(recorded, rows);
    }
    // Closes the object that the row writer opened before its student key.
    rows += "}\n";
}

void append_csv_row(const TestRecord& test, const RowName& name, const std::string& source, std::string& rows) {
    std::string room;
    append_csv_text(printable_view(name.student, room), rows);
    for (const std::optional<LocalTime>* time : {&test.start_time, &test.end_time}) {
        rows += ',';
        if (*time) {
            append_iso_time(**time, 'T', rows);
        }
    }
    rows += ',';
    rows += plain_text(test.elapsed);
    for (const std::int32_t value : {test.factor_bound, test.correct_count, test.problems, test.percent}) {
        rows += ',';
        append_number(value, rows);
    }
    rows += ',';
    append_csv_text(test.grade_text, rows);
    rows += ',';
    append_number(test.score, rows);
    rows += ',';
    append_csv_text(printable_view(source, room), rows);
    append_csv_recorded(name, test.student_name, rows);
}

// The keys in the order of the CSV columns.
void append_jsonl_row(const TestRecord& test, const RowName& name, const std::string& source, std::string& rows) {
    rows += "{\"student\":";
    append_json_text(name.student, rows);
    rows += ",\"start\":";
    append_json_time(test.start_time, rows);
    rows += ",\"end\":";
    append_json_time(test.end_time, rows);
    rows += ",\"elapsed_seconds\":";
    // Goes in without quotes, as a JSON number, so plain_text must give the form of one.
    rows += plain_text(test.elapsed);
    const std::pair<const char*, std::int32_t> numbers[] = {{",\"factor_bound\":", test.factor_bound},
                                                            {",\"right\":", test.correct_count},
                                                            {",\"problems\":", test.problems},
                                                            {",\"percent\":", test.percent}};
    for (const auto& [key, value] : numbers) {
        rows += key;
        append_number(value, rows);
    }
    rows += ",\"grade\":";
    append_json_text(test.grade_text, rows);
    rows += ",\"score\":";
    append_number(test.score, rows);
    rows += ",\"source\":";
    append_json_text(source, rows);
    append_jsonl_recorded(name, test.student_name, rows);
}

// A test's seconds where the views show them in a column: in plain decimal
// where that fits, else as recorded, so that no extreme time widens the
// column of every row.
std::string seconds_shown(const DecimalSeconds& elapsed) { return text_within(elapsed, SECONDS_COLUMN); }

namespace {

// All but the name are ASCII, a column a character. A value wider than its
// column widens its row rather than being cut.
void append_left(std::string_view text, std::size_t width, std::string& rows) {
    rows += text;
    rows.append(text.size() < width ? width - text.size() : 0, ' ');
    rows += "  ";
}

void append_right(std::string_view text, std::size_t width, std::string& rows) {
    // The test keeps the unsigned difference from wrapping: 100/100 has 7 characters, and in a
    // column of 5 it gets no padding.
    rows.append(text.size() < width ? width - text.size() : 0, ' ');
    rows += text;
    rows += "  ";
}

// The columns a narrow layout makes narrower.
std::size_t range_column(const TestsLayout& layout) { return layout.wide ? RANGE_COLUMN : NARROW_RANGE_COLUMN; }
std::size_t result_column(const TestsLayout& layout) { return layout.wide ? RESULT_COLUMN : NARROW_RESULT_COLUMN; }

}  // namespace

// Headed by the same columns the rows fill.
std::string tests_heading(const TestsLayout& layout) {
    std::string heading;
    append_left("Start", START_COLUMN, heading);
    if (layout.wide) {
        append_left("End", START_COLUMN, heading);
    }
    append_right("Seconds", SECONDS_COLUMN, heading);
    append_left("Range", range_column(layout), heading);
    append_right("Right", result_column(layout), heading);
    append_right("%", PERCENT_COLUMN, heading);
    append_left("Grade", GRADE_COLUMN, heading);
    append_right("Score", SCORE_COLUMN, heading);
    return heading + "Student\n";
}

void append_tests_row(const TestRecord& test, const RowName& name, const TestsLayout& layout, std::string& rows) {
    append_left(test.start_time ? iso_time(test.start_time, ' ') : "unknown", START_COLUMN, rows);
    if (layout.wide) {
        append_left(test.end_time ? iso_time(test.end_time, ' ') : "unknown", START_COLUMN, rows);
    }
    append_right(seconds_shown(test.elapsed), SECONDS_COLUMN, rows);
    append_left(range_text(test.factor_low, test.factor_bound), range_column(layout), rows);
    append_right(std::to_string(test.correct_count) + "/" + std::to_string(test.problems), result_column(layout), rows);
    append_right(std::to_string(test.percent), PERCENT_COLUMN, rows);
    append_left(test.grade_text, GRADE_COLUMN, rows);
    append_right(std::to_string(test.score), SCORE_COLUMN, rows);
    std::string room;
    const std::string_view student = printable_view(name.student, room);
    if (layout.wide) {
        rows += student;
    } else {
        rows += shortened(student, layout.name_columns);
    }
    rows += '\n';
}
