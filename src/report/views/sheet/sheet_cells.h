#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/answers_reader.h"
#include "records/block_reader.h"
#include "records/local_time.h"
#include "report/class/attention.h"
#include "report/class/diagnosis.h"
#include "report/class/student_summary.h"
#include "report/views/rows/test_rows.h"

// A spreadsheet's cell: text, a number, a date or a date and time (as its number of days), true or false, or nothing.
struct SheetCell {
    enum class Kind { blank, text, number, date, date_time, boolean };
    enum class Shown { as_it_is, percent, percent_to_a_tenth, to_a_tenth, to_a_hundredth };
    Kind kind = Kind::blank;
    Shown shown = Shown::as_it_is;
    std::string text;
    double number = 0.0;
    bool flag = false;
};

using SheetRow = std::vector<SheetCell>;

// Rows of cells held many to a block, taking few allocations, not one a row.
struct SheetRows {
    struct Block {
        std::vector<SheetCell> cells;
        // Where each row's cells end, and the next row's begin.
        std::vector<std::uint32_t> ends;
    };
    std::vector<Block> blocks;
};

// The cells of a new row of the rows, to add its cells to and end it.
std::vector<SheetCell>& new_row(SheetRows& rows);
void end_row(SheetRows& rows);
bool has_rows(const SheetRows& rows);
// Hands each row's cells to `take`, in order.
void for_each_row(const SheetRows& rows, const std::function<void(const SheetCell*, std::size_t)>& take);
// How many ways a number may show: to the last of them.
constexpr std::size_t NUMBER_SHOWINGS = static_cast<std::size_t>(SheetCell::Shown::to_a_hundredth) + 1;

SheetCell text_cell(std::string text);
SheetCell number_cell(double number, SheetCell::Shown shown = SheetCell::Shown::as_it_is);
SheetCell time_cell(const std::optional<LocalTime>& time);

// The headers and rows of the sheets, with the columns of CSV in their order, headed in words.
std::vector<std::string> tests_sheet_header(bool with_recorded);
void add_test_cells(SheetRows& rows, const TestRecord& test, const RowName& name, const std::string& source);
std::vector<std::string> answers_sheet_header(bool with_recorded);
void add_answer_cells(SheetRows& rows, const AnswerRecord& answer, const RowName& name, const std::string& source);

// The class table's columns, with why a student needs attention, and the facts rows.
std::vector<std::string> class_sheet_header();
SheetRow class_cells(const StudentSummary& student, const AttentionNeeded* attention);
std::vector<std::string> facts_sheet_header();
std::vector<SheetRow> facts_cells(const Diagnosis& student);
// The class's facts, those most of its students have to practise first.
std::vector<std::string> class_facts_sheet_header();
std::vector<SheetRow> class_facts_cells(const Diagnosis& whole_class);
