/*
 * Turns tests, answers, class summaries and facts into typed spreadsheet cells, with a header
 * function beside each kind of row. A cell meets its heading by position alone, so a column added
 * to a header must be added at the same place in its rows. Test and answer rows share large
 * blocks: new_row finds room, the caller pushes the cells, end_row marks where they stop, and
 * for_each_row later hands them back in order. Class and facts rows are made as vectors of their
 * own.
 */
#include "report/views/sheet/sheet_cells.h"

#include <xlsxwriter.h>

#include <cstdlib>

#include "report/views/rows/answer_rows.h"
#include "report/views/text/display_text.h"
#include "report/views/text/number_text.h"

namespace {

// A block holds so many cells, and room for a row of at most so many. The
// rows of a piece are freed wherever the piece is taken, where a row freed
// apart from the thread that made it costs many times its making.
constexpr std::size_t BLOCK_CELLS = 4096;
// A test row takes 11 cells, or 12 with the recorded name, so this leaves some room. A wider row
// would still read back rightly, but could outgrow the cells a block reserves and have them all
// moved.
constexpr std::size_t MOST_ROW_CELLS = 16;

// A time as a spreadsheet counts it, in days, made where the cell is, on
// the threads that read, rather than where the sheet is written.
double days_of(const LocalTime& time) {
    // The fields are filled by position, in the library's order from year down to second.
    lxw_datetime days = {static_cast<int>(time.year),     time.month, time.day, time.hour, time.minute,
                         static_cast<double>(time.second)};
    // The whole part counts days and the fraction is the time of day: noon on 2024-03-04 gives
    // 45355.5.
    return lxw_datetime_to_excel_datetime(&days);
}

// A day number times the 86400 seconds of a day gives the seconds that wall_clock_time takes, with
// nothing added for a time of day. A day not known makes a blank cell, since a zero would show as
// a date.
SheetCell day_cell(const std::optional<std::int64_t>& day) {
    return day ? SheetCell{SheetCell::Kind::date, {}, {}, days_of(wall_clock_time(*day * 86400))} : SheetCell();
}

SheetCell boolean_cell(bool flag) { return {SheetCell::Kind::boolean, {}, {}, 0.0, flag}; }

// Ends a row of the rows with the name as recorded, where it is asked for.
void end_with_recorded(const RowName& name, std::string_view recorded, SheetRows& rows) {
    // This must come after the row's other cells, as with_recorded_column puts its heading last.
    // The cell goes to the last block, the one new_row chose for this row.
    if (name.with_recorded) {
        rows.blocks.back().cells.push_back(text_cell(valid_utf8(recorded)));
    }
    end_row(rows);
}

// The flag must be the one the rows get in `name.with_recorded`, or the last column has a heading
// without cells or cells without a heading.
std::vector<std::string> with_recorded_column(std::vector<std::string> header, bool with_recorded) {
    if (with_recorded) {
        header.emplace_back("Recorded name");
    }
    return header;
}

}  // namespace

// Keeps each row whole in one block, which for_each_row needs to hand it out as one stretch. A
// block of 4080 cells still takes a row, as 4080 + 16 is 4096; one of 4081 does not, and a new
// block begins. The reference is good until the next call, which may move the blocks.
std::vector<SheetCell>& new_row(SheetRows& rows) {
    if (rows.blocks.empty() || rows.blocks.back().cells.size() + MOST_ROW_CELLS > BLOCK_CELLS) {
        rows.blocks.emplace_back();
        rows.blocks.back().cells.reserve(BLOCK_CELLS);
    }
    return rows.blocks.back().cells;
}

// Records the count of cells so far as the row's end, so it needs a new_row before it. Cells left
// without it would be counted into the next row of the block.
void end_row(SheetRows& rows) {
    SheetRows::Block& block = rows.blocks.back();
    block.ends.push_back(static_cast<std::uint32_t>(block.cells.size()));
}

// A block exists as soon as new_row is called, so this is true even before the first row is ended.
bool has_rows(const SheetRows& rows) { return !rows.blocks.empty(); }

void for_each_row(const SheetRows& rows, const std::function<void(const SheetCell*, std::size_t)>& take) {
    for (const SheetRows::Block& block : rows.blocks) {
        // Ends count from the start of their own block, so each block starts again from 0. Ends of
        // 12 and 24 give two rows of 12 cells, at 0 and at 12.
        std::uint32_t begin = 0;
        for (const std::uint32_t end : block.ends) {
            take(block.cells.data() + begin, end - begin);
            begin = end;
        }
    }
}

// The text is kept as given, so callers pass names and sources through valid_utf8 first, as the
// sheet's XML holds UTF-8.
SheetCell text_cell(std::string text) { return {SheetCell::Kind::text, {}, std::move(text)}; }

SheetCell number_cell(double number, SheetCell::Shown shown) { return {SheetCell::Kind::number, shown, {}, number}; }

SheetCell time_cell(const std::optional<LocalTime>& time) {
    return time ? SheetCell{SheetCell::Kind::date_time, {}, {}, days_of(*time)} : SheetCell();
}

// The headers and rows of the sheets, with the columns of CSV in their
// order, headed in words: texts as they are, never guarded, which a text
// cell needs not.
std::vector<std::string> tests_sheet_header(bool with_recorded) {
    return with_recorded_column({"Student", "Start", "End", "Elapsed seconds", "Factor bound", "Right", "Problems",
                                 "Percent", "Grade", "Timed score", "Source"},
                                with_recorded);
}

void add_test_cells(SheetRows& rows, const TestRecord& test, const RowName& name, const std::string& source) {
    std::vector<SheetCell>& cells = new_row(rows);
    cells.push_back(text_cell(valid_utf8(name.student)));
    cells.push_back(time_cell(test.start_time));
    cells.push_back(time_cell(test.end_time));
    // The recorded decimal goes through text to the nearest double, so the cell holds a number
    // that can be sorted and summed.
    cells.push_back(number_cell(std::strtod(plain_text(test.elapsed).c_str(), nullptr)));
    cells.push_back(number_cell(test.factor_bound));
    cells.push_back(number_cell(test.correct_count));
    cells.push_back(number_cell(test.problems));
    cells.push_back(number_cell(test.percent, SheetCell::Shown::percent));
    cells.push_back(text_cell(std::string(test.grade_text)));
    cells.push_back(number_cell(test.score));
    cells.push_back(text_cell(valid_utf8(source)));
    end_with_recorded(name, test.student_name, rows);
}

std::vector<std::string> answers_sheet_header(bool with_recorded) {
    return with_recorded_column(
        {"Student", "Start", "Number", "Question", "Answer", "Given", "Right", "Seconds", "Source"}, with_recorded);
}

void add_answer_cells(SheetRows& rows, const AnswerRecord& answer, const RowName& name, const std::string& source) {
    std::string question;
    append_question(answer, question);
    std::vector<SheetCell>& cells = new_row(rows);
    cells.push_back(text_cell(valid_utf8(name.student)));
    cells.push_back(time_cell(answer.start_time));
    cells.push_back(number_cell(answer.number));
    cells.push_back(text_cell(std::move(question)));
    cells.push_back(number_cell(answer.answer));
    // A question without an answer given leaves a blank, which keeps it apart from an answer of 0.
    cells.push_back(answer.given ? number_cell(*answer.given) : SheetCell());
    cells.push_back(boolean_cell(answer.was_right));
    // The division brings tenths to seconds: 37 becomes 3.7.
    cells.push_back(number_cell(static_cast<double>(answer.tenths) / 10.0, SheetCell::Shown::to_a_tenth));
    cells.push_back(text_cell(valid_utf8(source)));
    end_with_recorded(name, answer.student_name, rows);
}

// The class table's columns, why a student needs attention where they do,
// and the facts rows with their states, each as a row.
std::vector<std::string> class_sheet_header() {
    return {"Student",      "Tests",        "First day",        "Last day",   "Last percent", "Last grade",
            "Best percent", "Mean percent", "Best timed score", "Last bound", "Note",         "Needs attention"};
}

SheetRow class_cells(const StudentSummary& student, const AttentionNeeded* attention) {
    SheetRow row{text_cell(valid_utf8(student.name)), number_cell(static_cast<double>(student.tests)),
                 day_cell(student.first_day), day_cell(student.last_day)};
    // These six cells follow the four above and reach "Last bound", the tenth of twelve columns.
    // For a student without tests the resize below fills the same six with blanks.
    if (student.tests > 0) {
        row.insert(row.end(),
                   {number_cell(student.last_percent, SheetCell::Shown::percent), text_cell(student.last_grade),
                    number_cell(student.best_percent, SheetCell::Shown::percent),
                    number_cell(student.mean_percent(), SheetCell::Shown::percent_to_a_tenth),
                    number_cell(student.best_score), number_cell(student.last_factor_bound)});
    }
    // A student without tests has no figures, and the note stands where
    // theirs end.
    row.resize(class_sheet_header().size() - 2);
    // The row now has ten cells, so this is the "Note" column. Being off the roster is told before
    // having no tests, and a blank is pushed where neither holds, to keep the next cell in its
    // column.
    row.push_back(student.not_on_roster ? text_cell("not on the roster")
                  : student.tests == 0  ? text_cell("no tests")
                                        : SheetCell());
    // With no attention needed the row ends at eleven cells, and its last column is simply not
    // written.
    if (attention != nullptr) {
        row.push_back(text_cell(reasons_text(*attention)));
    }
    return row;
}

std::vector<std::string> facts_sheet_header() {
    return {"Student", "Fact", "Asked", "Wrong", "Sign slips", "Median seconds", "State"};
}

// The student's name is repeated on each row, so that the sheet can be filtered or sorted by
// student. Medians come in hundredths of a second: 245 shows as 2.45.
std::vector<SheetRow> facts_cells(const Diagnosis& student) {
    std::vector<SheetRow> rows;
    const std::string name = valid_utf8(student.name);
    for (const FactRow& fact : student.facts) {
        rows.push_back(
            {text_cell(name), text_cell(fact_text(fact.fact)), number_cell(static_cast<double>(fact.counts.asked)),
             number_cell(static_cast<double>(fact.counts.wrong)),
             number_cell(static_cast<double>(fact.counts.sign_slips)),
             number_cell(static_cast<double>(fact.counts.median_hundredths) / 100.0, SheetCell::Shown::to_a_hundredth),
             text_cell(state_word(fact.state))});
    }
    return rows;
}

std::vector<std::string> class_facts_sheet_header() {
    return {"Fact",  "Students to practise", "Students",   "Asked",
            "Wrong", "Percent wrong",        "Sign slips", "Median seconds"};
}

std::vector<SheetRow> class_facts_cells(const Diagnosis& whole_class) {
    // Pointers are sorted, not the facts, so the diagnosis stays in its own order and must outlive
    // this list.
    std::vector<const FactRow*> order;
    for (const FactRow& fact : whole_class.facts) {
        order.push_back(&fact);
    }
    sort_by_need(order, false);
    std::vector<SheetRow> rows;
    for (const FactRow* in_order : order) {
        const FactRow& fact = *in_order;
        // A fact never asked gets 0 percent wrong instead of a division by zero; 3 wrong of 40
        // asked gives 7.5. The number of students is the same on each row, there to compare the
        // practising count with.
        const double asked = static_cast<double>(fact.counts.asked);
        rows.push_back({text_cell(fact_text(fact.fact)), number_cell(static_cast<double>(fact.practising)),
                        number_cell(static_cast<double>(whole_class.students)), number_cell(asked),
                        number_cell(static_cast<double>(fact.counts.wrong)),
                        number_cell(asked > 0 ? 100.0 * static_cast<double>(fact.counts.wrong) / asked : 0.0,
                                    SheetCell::Shown::percent_to_a_tenth),
                        number_cell(static_cast<double>(fact.counts.sign_slips)),
                        number_cell(static_cast<double>(fact.counts.median_hundredths) / 100.0,
                                    SheetCell::Shown::to_a_hundredth)});
    }
    return rows;
}
