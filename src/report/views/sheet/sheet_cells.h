#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/answers_reader.h"
#include "records/block_reader.h"
#include "records/local_time.h"
#include "report/class/diagnosis.h"
#include "report/class/student_summary.h"
#include "report/views/rows/test_rows.h"

// A spreadsheet's cell: text, a number, a date, a date and time, true or
// false, or nothing.
struct SheetCell {
    enum class Kind { blank, text, number, date, date_time, boolean };
    Kind kind = Kind::blank;
    std::string text;
    double number = 0.0;
    LocalTime time{};
    bool flag = false;
};

using SheetRow = std::vector<SheetCell>;

SheetCell text_cell(std::string text);
SheetCell number_cell(double number);
SheetCell time_cell(const std::optional<LocalTime>& time);

// The headers and rows of the sheets, with the columns of CSV: texts as
// they are, never guarded, which a text cell needs not.
std::vector<std::string> tests_sheet_header(bool with_recorded);
SheetRow test_cells(const TestRecord& test, const RowName& name, const std::string& source);
std::vector<std::string> answers_sheet_header(bool with_recorded);
SheetRow answer_cells(const AnswerRecord& answer, const RowName& name, const std::string& source);

// The class table's columns, and the facts rows, each as a row.
std::vector<std::string> class_sheet_header();
SheetRow class_cells(const StudentSummary& student);
std::vector<std::string> facts_sheet_header();
std::vector<SheetRow> facts_cells(const Diagnosis& student);
