// The spreadsheet library as this build mends it: a sheet far larger than
// the pieces it is deflated in reads back whole and in order, whether its
// rows were rendered on other threads or at once, a number reads back as the
// very number written, and a write to the library's temporary files that
// failed is reported, not zipped up as if it were the sheet.

#include <gtest/gtest.h>
#include <unistd.h>
#include <unzip.h>
#include <xlsxwriter.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "constant_memory_book.h"
#include "report/views/sheet/xlsx_book.h"
#include "scratch_directory.h"
#include "small_disk.h"

namespace {

// The text of a part of a book, or empty where it cannot be read whole.
std::string part_of(const std::string& path, const std::string& part) {
    unzFile zip = unzOpen64(path.c_str());
    if (zip == nullptr) {
        return "";
    }
    std::string text;
    if (unzLocateFile(zip, part.c_str(), 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        std::vector<char> buffer(1 << 16);
        int got = 0;
        while ((got = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
            text.append(buffer.data(), static_cast<std::size_t>(got));
        }
        if (unzCloseCurrentFile(zip) != UNZ_OK || got < 0) {
            text.clear();
        }
    }
    unzClose(zip);
    return text;
}

// The texts between each `open` and the `close` after it, in order.
std::vector<std::string> texts_between(const std::string& text, const std::string& open, const std::string& close) {
    std::vector<std::string> found;
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        at += open.size();
        const std::size_t end = text.find(close, at);
        found.push_back(text.substr(at, end - at));
    }
    return found;
}

using SpreadsheetLibrary = InScratchDirectory;

// A row's text: mostly short, some with blanks at their ends and marks to
// escape, some too long to escape in place, some with control characters.
std::string text_of_row(int row) {
    if (row % 7 == 0) {
        return " Ann & Bo ";
    }
    if (row % 11 == 0) {
        return std::string(150, 'x') + "<&>" + std::string(150, 'y');
    }
    return row % 13 == 0 ? "bell\a and\ttab" : "Row";
}

// The same as the sheet holds it, from the end of its tag on.
std::string sheet_text_of_row(int row) {
    if (row % 7 == 0) {
        return " xml:space=\"preserve\"> Ann &amp; Bo ";
    }
    if (row % 11 == 0) {
        return ">" + std::string(150, 'x') + "&lt;&amp;&gt;" + std::string(150, 'y');
    }
    return row % 13 == 0 ? ">bell_x0007_ and\ttab" : ">Row";
}

// 600,000 rows make many pieces, each deflated while the next are
// written, and a piece cut short at the end; each row's number and text come
// back in its place.
TEST_F(SpreadsheetLibrary, ReadsALargeSheetBackWholeAndInOrder) {
    constexpr int ROWS = 600000;
    {
        XlsxBook book("large.xlsx", ".");
        ASSERT_TRUE(book.opened());
        const std::size_t sheet = book.add_sheet("Rows", {"number", "text"});
        for (int row = 0; row < ROWS; ++row) {
            book.write_row(sheet, {number_cell(row), text_cell(text_of_row(row))});
        }
        ASSERT_TRUE(book.finish());
    }
    const std::string sheet = part_of("large.xlsx", "xl/worksheets/sheet1.xml");
    const std::vector<std::string> numbers = texts_between(sheet, "<v>", "</v>");
    const std::vector<std::string> texts = texts_between(sheet, "<t", "</t>");
    ASSERT_EQ(numbers.size(), static_cast<std::size_t>(ROWS));
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(ROWS) + 2);
    for (int row = 0; row < ROWS; ++row) {
        ASSERT_EQ(numbers[row], std::to_string(row)) << row;
        ASSERT_EQ(texts[row + 2], sheet_text_of_row(row)) << row;
    }
    // Between cells, nothing but the next cell or the row's end.
    for (std::size_t at = sheet.find("</c>"); at != std::string::npos; at = sheet.find("</c>", at + 4)) {
        const std::string next = sheet.substr(at + 4, 6);
        ASSERT_TRUE(next.compare(0, 3, "<c ") == 0 || next == "</row>") << at;
    }
    EXPECT_EQ(sheet.substr(sheet.size() - 12), "</worksheet>");
}

// Times of day as spreadsheets count them and shares of a test, as the
// report writes them, whole numbers on both sides of the largest a double
// holds every one of, and numbers at the edges of what a double holds.
TEST_F(SpreadsheetLibrary, WritesEachNumberAsTextThatReadsBackAsIt) {
    std::vector<double> numbers = {
        0.1 + 0.2, 1e-7, 1e20, 123456789012345678.0, 2.2250738585072014e-308, 4503599627370497.0,
        -0.5,      -7,   1e15, 9007199254740992.0,   -9007199254740992.0,     9007199254740994.0};
    for (int second = 0; second < 86400 * 3; second += 97) {
        numbers.push_back(45292 + second / 86400.0);
    }
    for (int out_of = 1; out_of <= 60; ++out_of) {
        for (int right = 0; right <= out_of; ++right) {
            numbers.push_back(100.0 * right / out_of);
        }
    }
    numbers.push_back(85);
    numbers.push_back(0);
    {
        XlsxBook book("numbers.xlsx", ".");
        ASSERT_TRUE(book.opened());
        const std::size_t sheet = book.add_sheet("Numbers", {"number"});
        for (const double number : numbers) {
            book.write_row(sheet, {number_cell(number)});
        }
        ASSERT_TRUE(book.finish());
    }
    const std::vector<std::string> written =
        texts_between(part_of("numbers.xlsx", "xl/worksheets/sheet1.xml"), "<v>", "</v>");
    ASSERT_EQ(written.size(), numbers.size());
    for (std::size_t at = 0; at < numbers.size(); ++at) {
        EXPECT_EQ(std::strtod(written[at].c_str(), nullptr), numbers[at]) << written[at];
    }
    EXPECT_EQ(written.back(), "0");
    EXPECT_EQ(written[written.size() - 2], "85");
}

// A row's cells, kept once written for the next row, carry nothing over:
// each cell is of its own kind and format, and a column left out is empty.
TEST_F(SpreadsheetLibrary, WritesEachRowOfItsOwnCellsWhateverCameBefore) {
    SheetCell yes;
    yes.kind = SheetCell::Kind::boolean;
    yes.flag = true;
    const std::vector<SheetRow> rows = {
        {number_cell(85, SheetCell::Shown::percent), text_cell("Ann"), yes},
        {text_cell("Bo"), number_cell(2)},
        {SheetCell{}, SheetCell{}, number_cell(7)},
        {yes},
    };
    {
        XlsxBook book("kinds.xlsx", ".");
        ASSERT_TRUE(book.opened());
        const std::size_t sheet = book.add_sheet("Kinds", {"a", "b", "c"});
        for (const SheetRow& row : rows) {
            book.write_row(sheet, row);
        }
        ASSERT_TRUE(book.finish());
    }
    const std::vector<std::string> written =
        texts_between(part_of("kinds.xlsx", "xl/worksheets/sheet1.xml"), "<row r=", "</row>");
    const std::vector<std::string> expected = {
        R"("2"><c r="A2" s="2"><v>85</v></c><c r="B2" t="inlineStr"><is><t>Ann</t></is></c><c r="C2" t="b"><v>1</v></c>)",
        R"("3"><c r="A3" t="inlineStr"><is><t>Bo</t></is></c><c r="B3"><v>2</v></c>)",
        R"("4"><c r="C4"><v>7</v></c>)",
        R"("5"><c r="A5" t="b"><v>1</v></c>)",
    };
    ASSERT_EQ(written.size(), expected.size() + 1);
    for (std::size_t row = 0; row < expected.size(); ++row) {
        EXPECT_EQ(written[row + 1], expected[row]);
    }
}

// Most rows of a large sheet are rendered on other threads in batches, and
// a row with a formula is written at once, after those before it: each comes
// back in its place with its own cells, and a text too long for a cell's
// usual room is written whole either way.
TEST_F(SpreadsheetLibrary, KeepsRowsInOrderHoweverEachIsWritten) {
    constexpr int ROWS = 100000;
    const std::string long_text = std::string(3000, '<') + "&";
    std::string long_sheet_text;
    for (int mark = 0; mark < 3000; ++mark) {
        long_sheet_text += "&lt;";
    }
    long_sheet_text += "&amp;";
    const auto has_flag = [](int row) { return row % 3 == 0; };
    const auto has_formula = [](int row) { return row % 997 == 0; };
    const auto has_long_text = [](int row) { return row % 1009 == 0; };
    std::string folder = ".";
    const auto [book, sheet] = constant_memory_book("order.xlsx", folder);
    ASSERT_NE(book, nullptr);
    for (lxw_row_t row = 0; row < ROWS; ++row) {
        worksheet_write_number(sheet, row, 0, row, nullptr);
        if (has_flag(row)) {
            worksheet_write_boolean(sheet, row, 1, row % 2, nullptr);
        }
        if (has_formula(row)) {
            worksheet_write_formula(sheet, row, 2, "=A1", nullptr);
        }
        if (has_long_text(row)) {
            worksheet_write_string(sheet, row, 3, long_text.c_str(), nullptr);
        }
    }
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    const std::vector<std::string> written =
        texts_between(part_of("order.xlsx", "xl/worksheets/sheet1.xml"), "<row r=", "</row>");
    ASSERT_EQ(written.size(), static_cast<std::size_t>(ROWS));
    for (int row = 0; row < ROWS; ++row) {
        const std::string number = std::to_string(row + 1);
        std::string expected = "\"" + number + "\"><c r=\"A" + number + "\"><v>" + std::to_string(row) + "</v></c>";
        if (has_flag(row)) {
            expected += "<c r=\"B" + number + "\" t=\"b\"><v>" + std::to_string(row % 2) + "</v></c>";
        }
        if (has_formula(row)) {
            expected += "<c r=\"C" + number + "\"><f>A1</f><v>0</v></c>";
        }
        if (has_long_text(row)) {
            expected += "<c r=\"D" + number + "\" t=\"inlineStr\"><is><t>" + long_sheet_text + "</t></is></c>";
        }
        ASSERT_EQ(written[row], expected) << row;
    }
}

// Two sheets written by turns are deflated side by side, each as its rows
// come, and each reads back as its own.
TEST_F(SpreadsheetLibrary, ReadsSheetsWrittenByTurnsBackEachWhole) {
    constexpr int ROWS = 200000;
    {
        XlsxBook book("turns.xlsx", ".");
        ASSERT_TRUE(book.opened());
        const std::size_t first = book.add_sheet("First", {"number"});
        const std::size_t second = book.add_sheet("Second", {"text"});
        for (int row = 0; row < ROWS; ++row) {
            book.write_row(first, {number_cell(row)});
            book.write_row(second, {text_cell(text_of_row(row))});
        }
        ASSERT_TRUE(book.finish());
    }
    const std::vector<std::string> numbers =
        texts_between(part_of("turns.xlsx", "xl/worksheets/sheet1.xml"), "<v>", "</v>");
    const std::vector<std::string> texts =
        texts_between(part_of("turns.xlsx", "xl/worksheets/sheet2.xml"), "<t", "</t>");
    ASSERT_EQ(numbers.size(), static_cast<std::size_t>(ROWS));
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(ROWS) + 1);
    for (int row = 0; row < ROWS; ++row) {
        ASSERT_EQ(numbers[row], std::to_string(row)) << row;
        ASSERT_EQ(texts[row + 1], sheet_text_of_row(row)) << row;
    }
}

// A book in constant memory of one sheet of numbers, far more than a piece
// holds, its temporary files in `folder`; none where it could not be begun.
lxw_workbook* book_of_numbers(const char* path, std::string& folder) {
    const auto [book, sheet] = constant_memory_book(path, folder);
    if (book == nullptr) {
        return nullptr;
    }
    for (lxw_row_t row = 0; row < 200000; ++row) {
        worksheet_write_number(sheet, row, 0, row, nullptr);
    }
    return book;
}

// How many threads the process runs.
std::size_t threads_running() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

// A book given up before it is closed ends the rendering and deflating of
// its rows, rather than leaving threads waiting for more of them.
TEST_F(SpreadsheetLibrary, FreesABookGivenUpWhileItsRowsAreDeflated) {
    const std::size_t threads_before = threads_running();
    std::string temporary_folder = ".";
    lxw_workbook* book = book_of_numbers("given-up.xlsx", temporary_folder);
    ASSERT_NE(book, nullptr);
    EXPECT_GT(threads_running(), threads_before);
    lxw_workbook_free(book);
    EXPECT_EQ(threads_running(), threads_before);
    EXPECT_FALSE(std::filesystem::exists("given-up.xlsx"));
}

// The book itself goes where there is room; only its temporary files meet
// a full disk.
TEST_F(SpreadsheetLibrary, ReportsAFailedWriteToItsTemporaryFiles) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "mounting a small disk takes root";
    }
    SmallDisk disk("1m");
    ASSERT_TRUE(disk.mounted());
    SmallDisk::fill();
    std::string temporary_folder = "disk";
    lxw_workbook* book = book_of_numbers("book.xlsx", temporary_folder);
    ASSERT_NE(book, nullptr);
    EXPECT_NE(workbook_close(book), LXW_NO_ERROR);
}

}  // namespace
