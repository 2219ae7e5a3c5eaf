// A spreadsheet file being written with libxlsxwriter, row by row in
// constant memory, sheet by sheet in any order. Each sheet's header is
// frozen with a filter on it, its columns sized to what they hold, and it
// prints across the page, the header and the first column on every page.
// Rows beyond those a sheet can hold are not written, and the sheet is told.

#include "report/views/sheet/xlsx_book.h"

#include <xlsxwriter.h>

#include <algorithm>

#include "report/views/sheet/xlsx_check.h"
#include "report/views/text/display_text.h"

namespace {

// The header's row counts too, which leaves 1048575 rows for data.
constexpr lxw_row_t ROWS_IN_A_SHEET = 1048576;
// In characters, with the margin that end_part adds already counted in.
constexpr double WIDEST_COLUMN = 60;

// Columns a cell's text takes in a spreadsheet, near enough to size it.
std::size_t cell_width(const SheetCell& cell) {
    // Dates take the length of their formats, 10 for yyyy-mm-dd and 19 with the time, and 5 is the
    // length of FALSE. Numbers are all taken as 8, whatever their digits.
    switch (cell.kind) {
        case SheetCell::Kind::text:
            return display_width(cell.text);
        case SheetCell::Kind::number:
            return 8;
        case SheetCell::Kind::date:
            return 10;
        case SheetCell::Kind::date_time:
            return 19;
        case SheetCell::Kind::boolean:
            return 5;
        default:
            return 0;
    }
}

// How a number shows; the value stays as the CSV has it.
const char* number_format_text(SheetCell::Shown shown) {
    // The percent sign is quoted to make it plain text. A bare one would have the spreadsheet
    // multiply by a hundred, and 85 would show as 8500%.
    switch (shown) {
        case SheetCell::Shown::percent:
            return "0\"%\"";
        case SheetCell::Shown::percent_to_a_tenth:
            return "0.0\"%\"";
        case SheetCell::Shown::to_a_tenth:
            return "0.0";
        case SheetCell::Shown::to_a_hundredth:
            return "0.00";
        default:
            return "General";
    }
}

}  // namespace

// What is kept of a sheet while its rows go out. Widths are gathered as cells are written, since
// the rows cannot be gone over again at the end. The workbook owns `part`, which is null where the
// sheet could not be added and dangles once the workbook is closed.
struct XlsxBook::Sheet {
    std::string name;
    std::vector<std::string> header;
    std::vector<std::size_t> widths;
    lxw_worksheet* part = nullptr;
    std::size_t part_index = 0;  // among every sheet
    // Rows count from 0 with the header first, so this is also the number of rows held.
    lxw_row_t next_row = 0;
};

XlsxBook::XlsxBook(const std::string& path, const std::string& temporary_folder)
    : path_(path), temporary_folder_(temporary_folder) {
    lxw_workbook_options options{};
    // The library then keeps only the current row in memory, so a sheet's rows must be written
    // from the top down and none can be changed later.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = temporary_folder_.empty() ? nullptr : temporary_folder_.data();
    // Lets the file and its parts pass the 4 GiB that a plain zip can hold.
    options.use_zip64 = LXW_TRUE;
    book_ = workbook_new_opt(path.c_str(), &options);
    // opened() is then false, and a caller must ask it before adding sheets.
    if (book_ == nullptr) {
        return;
    }
    date_ = workbook_add_format(book_);
    format_set_num_format(date_, "yyyy-mm-dd");
    date_time_ = workbook_add_format(book_);
    format_set_num_format(date_time_, "yyyy-mm-dd hh:mm:ss");
    header_ = workbook_add_format(book_);
    format_set_bold(header_);
    // Past a number shown as it is, each way of showing one.
    for (std::size_t shown = 1; shown < NUMBER_SHOWINGS; ++shown) {
        numbers_[shown] = workbook_add_format(book_);
        format_set_num_format(numbers_[shown], number_format_text(static_cast<SheetCell::Shown>(shown)));
    }
}

// Closes a workbook that was never finished, which also frees it; whether it was written whole is
// then told to nobody.
XlsxBook::~XlsxBook() {
    if (book_ != nullptr) {
        finish();
    }
}

// Sheets are never removed, so the index stays good. The header must have at least one column, as
// end_part takes one from its size. A sheet that could not be added still gets an index: its rows
// are dropped and finish() returns false.
std::size_t XlsxBook::add_sheet(const std::string& name, const std::vector<std::string>& header) {
    auto sheet = std::make_unique<Sheet>();
    sheet->name = name;
    sheet->header = header;
    sheet->widths.assign(header.size(), 0);
    begin_part(*sheet);
    sheets_.push_back(std::move(sheet));
    return sheets_.size() - 1;
}

void XlsxBook::begin_part(Sheet& sheet) {
    sheet.part = workbook_add_worksheet(book_, sheet.name.c_str());
    if (sheet.part == nullptr) {
        written_ = false;
        return;
    }
    for (std::size_t column = 0; column < sheet.header.size(); ++column) {
        // Once something has failed, `written_` stays false and the checked calls joined to it
        // here are skipped.
        written_ = written_ && worksheet_write_string(sheet.part, 0, static_cast<lxw_col_t>(column),
                                                      sheet.header[column].c_str(), header_) == LXW_NO_ERROR;
        sheet.widths[column] = std::max(sheet.widths[column], sheet.header[column].size());
    }
    worksheet_freeze_panes(sheet.part, 1, 0);
    worksheet_set_landscape(sheet.part);
    // One page across, and 0 for as many down as the rows need.
    worksheet_fit_to_pages(sheet.part, 1, 0);
    written_ = written_ && worksheet_repeat_rows(sheet.part, 0, 0) == LXW_NO_ERROR &&
               worksheet_repeat_columns(sheet.part, 0, 0) == LXW_NO_ERROR;
    sheet.next_row = 1;
    // Parts are listed in the order the workbook numbers them, so the count for sheet3.xml is at
    // index 2. A sheet that failed above gets no entry, which keeps the two in step.
    sheet.part_index = rows_of_parts_.size();
    rows_of_parts_.push_back(1);
}

void XlsxBook::end_part(Sheet& sheet) {
    if (sheet.part == nullptr) {
        return;
    }
    const lxw_col_t last_column = static_cast<lxw_col_t>(sheet.header.size() - 1);
    // The filter can only be set now that the last row is known: with 30 rows under the header,
    // next_row is 31 and the filter runs from row 0 to 30.
    written_ = written_ && worksheet_autofilter(sheet.part, 0, 0, sheet.next_row - 1, last_column) == LXW_NO_ERROR;
    for (std::size_t column = 0; column < sheet.widths.size(); ++column) {
        // Two columns of margin are added, then the limit is applied: 12 becomes 14, and 75
        // becomes 60.
        const double width = std::min(WIDEST_COLUMN, static_cast<double>(sheet.widths[column]) + 2);
        written_ = written_ && worksheet_set_column(sheet.part, static_cast<lxw_col_t>(column),
                                                    static_cast<lxw_col_t>(column), width, nullptr) == LXW_NO_ERROR;
    }
    rows_of_parts_[sheet.part_index] = sheet.next_row;
}

void XlsxBook::write_row(std::size_t sheet, const SheetRow& row) { write_cells(sheet, row.data(), row.size()); }

void XlsxBook::write_rows(std::size_t sheet, const SheetRows& rows) {
    for_each_row(rows, [&](const SheetCell* cells, std::size_t count) { write_cells(sheet, cells, count); });
}

void XlsxBook::write_cells(std::size_t index, const SheetCell* cells, std::size_t count) {
    Sheet& sheet = *sheets_[index];
    // A full sheet drops the row without touching `written_`, so finish() can still return true
    // and a caller must ask overflowed() as well. The first sheet to fill is the one named.
    if (sheet.next_row == ROWS_IN_A_SHEET) {
        if (overflowed_.empty()) {
            overflowed_ = sheet.name;
        }
        return;
    }
    if (sheet.part == nullptr) {
        return;
    }
    const lxw_row_t at = sheet.next_row++;
    for (std::size_t column = 0; column < count; ++column) {
        const SheetCell& cell = cells[column];
        const auto col = static_cast<lxw_col_t>(column);
        lxw_error error = LXW_NO_ERROR;
        switch (cell.kind) {
            case SheetCell::Kind::text:
                error = worksheet_write_string(sheet.part, at, col, cell.text.c_str(), nullptr);
                break;
            case SheetCell::Kind::number:
                error = worksheet_write_number(sheet.part, at, col, cell.number, number_format(cell.shown));
                break;
            case SheetCell::Kind::date:
                error = worksheet_write_number(sheet.part, at, col, cell.number, date_);
                break;
            case SheetCell::Kind::date_time:
                error = worksheet_write_number(sheet.part, at, col, cell.number, date_time_);
                break;
            case SheetCell::Kind::boolean:
                error = worksheet_write_boolean(sheet.part, at, col, cell.flag ? 1 : 0, nullptr);
                break;
            // A blank writes nothing, and the cells after it keep their columns.
            default:
                break;
        }
        // One failed cell makes finish() return false, though the cells and rows after it are
        // still tried.
        written_ = written_ && error == LXW_NO_ERROR;
        // A text takes no more columns than it has bytes, so only a longer one is measured.
        if (column < sheet.widths.size() &&
            (cell.kind != SheetCell::Kind::text || cell.text.size() > sheet.widths[column])) {
            sheet.widths[column] = std::max(sheet.widths[column], cell_width(cell));
        }
    }
}

// Null for a number shown as it is, as the constructor starts from 1; the library takes null as
// its default format.
lxw_format* XlsxBook::number_format(SheetCell::Shown shown) const { return numbers_[static_cast<std::size_t>(shown)]; }

bool XlsxBook::finish() {
    if (book_ == nullptr) {
        return false;
    }
    // Filters, widths and row counts must be set before the close, which assembles the file and
    // frees the workbook with its sheets.
    for (const auto& sheet : sheets_) {
        end_part(*sheet);
    }
    const bool closed = workbook_close(book_) == LXW_NO_ERROR;
    // Cleared whether or not the close succeeded, so the destructor does not close it again. A
    // second call returns false, and no rows may be written after the first.
    book_ = nullptr;
    // The file is read back only if the close and the checked calls succeeded, and its rows are
    // compared with the counts end_part left.
    return closed && written_ && spreadsheet_is_whole(path_, rows_of_parts_);
}
