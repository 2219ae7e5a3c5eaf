// A spreadsheet is read back before it is put in place: a book whose parts
// are cut short, or whose sheets lack rows written to them, is never taken
// for whole, whether its parts are read at once or, deflated in pieces, in
// runs on several threads.

#include "report/views/sheet/xlsx_check.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "report/views/sheet/xlsx_book.h"
#include "scratch_directory.h"

namespace {

class SpreadsheetCheck : public InScratchDirectory {
protected:
    // A book of two sheets, of 1 + 3 and 1 + 0 rows.
    static void write_book(const std::string& path) {
        XlsxBook book(path, ".");
        ASSERT_TRUE(book.opened());
        const std::size_t names = book.add_sheet("Names", {"name", "number"});
        book.add_sheet("Empty", {"nothing"});
        for (int row = 0; row < 3; ++row) {
            book.write_row(names, {text_cell("Ann " + std::to_string(row)), number_cell(row)});
        }
        ASSERT_TRUE(book.finish());
    }

    // A zip holding one sheet's part with this text, as a corrupt book did.
    static void write_zip(const std::string& path, const std::string& sheet) {
        zipFile zip = zipOpen64(path.c_str(), 0);
        ASSERT_NE(zip, nullptr);
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zip, "xl/worksheets/sheet1.xml", &info, nullptr, 0, nullptr, 0, nullptr,
                                        Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        zipWriteInFileInZip(zip, sheet.data(), static_cast<unsigned>(sheet.size()));
        zipCloseFileInZip(zip);
        zipClose(zip, nullptr);
    }

    // A zip holding one sheet's part deflated in pieces, each on its own and
    // ended on a byte, as the library deflates a large part. Stored, as at
    // level 0, a piece's bytes are its text's own.
    static void write_zip_in_pieces(const std::string& path, const std::vector<std::string>& pieces) {
        std::string deflated;
        uLong crc = crc32(0L, Z_NULL, 0);
        std::uint64_t size = 0;
        for (const std::string& piece : pieces) {
            z_stream stream{};
            ASSERT_EQ(deflateInit2(&stream, 0, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
            std::string out(deflateBound(&stream, static_cast<uLong>(piece.size())) + 64, '\0');
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
            stream.avail_in = static_cast<uInt>(piece.size());
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = static_cast<uInt>(out.size());
            ASSERT_EQ(deflate(&stream, Z_SYNC_FLUSH), Z_OK);
            deflated.append(out.data(), out.size() - stream.avail_out);
            deflateEnd(&stream);
            crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size()));
            size += piece.size();
        }
        deflated += std::string("\x03\x00", 2);
        zipFile zip = zipOpen64(path.c_str(), 0);
        ASSERT_NE(zip, nullptr);
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip2_64(zip, "xl/worksheets/sheet1.xml", &info, nullptr, 0, nullptr, 0, nullptr,
                                          Z_DEFLATED, 0, 1, 1),
                  ZIP_OK);
        zipWriteInFileInZip(zip, deflated.data(), static_cast<unsigned>(deflated.size()));
        zipCloseFileInZipRaw64(zip, size, crc);
        zipClose(zip, nullptr);
    }
};

TEST_F(SpreadsheetCheck, TakesABookWrittenWholeForWhole) {
    write_book("book.xlsx");
    EXPECT_TRUE(spreadsheet_is_whole("book.xlsx", {4, 1}));
}

TEST_F(SpreadsheetCheck, RefusesABookThatLacksRowsOrSheetsOrWasCutShort) {
    write_book("book.xlsx");
    EXPECT_FALSE(spreadsheet_is_whole("book.xlsx", {5, 1}));
    EXPECT_FALSE(spreadsheet_is_whole("book.xlsx", {4, 1, 1}));
    EXPECT_FALSE(spreadsheet_is_whole("book.xlsx", {4}));
    std::filesystem::resize_file("book.xlsx", std::filesystem::file_size("book.xlsx") / 2);
    EXPECT_FALSE(spreadsheet_is_whole("book.xlsx", {4, 1}));
    EXPECT_FALSE(spreadsheet_is_whole("missing.xlsx", {4, 1}));
}

// What a full disk left of a sheet's temporary file, zipped up whole.
TEST_F(SpreadsheetCheck, RefusesASheetWhoseTextEndsBeforeTheSheetDoes) {
    write_zip("torn.xlsx", "<worksheet><sheetData></row><row r=\"31992\">");
    EXPECT_FALSE(spreadsheet_is_whole("torn.xlsx", {1}));
    write_zip("whole.xlsx", "<worksheet><sheetData><row r=\"1\"><c/></row></sheetData></worksheet>");
    EXPECT_TRUE(spreadsheet_is_whole("whole.xlsx", {1}));
}

// Rows are counted by their marks alone, wherever a mark lies: at the start,
// between reads of the part, among text like it.
TEST_F(SpreadsheetCheck, CountsARowWhereverItsMarkLies) {
    const struct {
        std::string text;
        std::uint32_t rows;
    } sheets[] = {
        {"<row r=\"1\"/></worksheet>", 1},
        {"<worksheet>w<row r=\"1\"/><rows/><ro w<row r=\"2\"/>wow</row></worksheet>", 2},
        {"<worksheet></worksheet>", 0},
    };
    for (const auto& sheet : sheets) {
        write_zip("book.xlsx", sheet.text);
        EXPECT_TRUE(spreadsheet_is_whole("book.xlsx", {sheet.rows})) << sheet.text;
    }
    // The part is read 256 KiB at a time.
    for (std::size_t before_the_cut = 0; before_the_cut <= 5; ++before_the_cut) {
        write_zip("book.xlsx", std::string(256 * 1024 - before_the_cut, ' ') + "<row r=\"1\"/></worksheet>");
        EXPECT_TRUE(spreadsheet_is_whole("book.xlsx", {1})) << before_the_cut << " bytes of the mark before the cut";
    }
}

// A large part deflated in pieces is read in runs from where they join, on
// several threads, to the same verdict as read at once: a mark across a join
// is counted once, the bytes of a piece's end among a stored text's own are
// no join, and a part in one stream, large or larger still, reads at once.
TEST_F(SpreadsheetCheck, ReadsALargePartInPiecesAsAtOnce) {
    const std::string blanks(5 * 512 * 1024, ' ');
    const std::string mark = "<row r=\"1\"/>";
    for (std::size_t before_the_join = 0; before_the_join <= 5; ++before_the_join) {
        write_zip_in_pieces("book.xlsx", {blanks + mark.substr(0, before_the_join),
                                          mark.substr(before_the_join) + blanks + "</worksheet>"});
        EXPECT_TRUE(spreadsheet_is_whole("book.xlsx", {1})) << before_the_join << " bytes of the mark before the join";
        EXPECT_FALSE(spreadsheet_is_whole("book.xlsx", {2})) << before_the_join;
    }
    const std::string like_a_join("\0\0\xff\xff", 4);
    write_zip_in_pieces("book.xlsx", {blanks + like_a_join + mark, blanks + mark + like_a_join + "</worksheet>"});
    EXPECT_TRUE(spreadsheet_is_whole("book.xlsx", {2}));
    write_zip("book.xlsx", blanks + mark + blanks + "</worksheet>");
    EXPECT_TRUE(spreadsheet_is_whole("book.xlsx", {1}));
    write_zip("book.xlsx", blanks + blanks + blanks + blanks + blanks + blanks + blanks + mark + "</worksheet>");
    EXPECT_TRUE(spreadsheet_is_whole("book.xlsx", {1}));
}

// A byte of a large part changed is found in its run.
TEST_F(SpreadsheetCheck, RefusesALargePartInPiecesWithAByteChanged) {
    const std::string blanks(5 * 512 * 1024, ' ');
    write_zip_in_pieces("book.xlsx", {blanks + "<row r=\"1\"/>", blanks + "CHANGE</worksheet>"});
    ASSERT_TRUE(spreadsheet_is_whole("book.xlsx", {1}));
    std::fstream book("book.xlsx", std::ios::in | std::ios::out | std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(book)), std::istreambuf_iterator<char>());
    const std::size_t at = bytes.find("CHANGE");
    ASSERT_NE(at, std::string::npos);
    book.seekp(static_cast<std::streamoff>(at));
    book.put('K');
    book.close();
    EXPECT_FALSE(spreadsheet_is_whole("book.xlsx", {1}));
}

// A sheet holds 1,048,576 rows, its header among them: a row beyond is not
// written, and the book tells which sheet was given too many, so that the
// report can refuse the book rather than cut it short.
TEST_F(SpreadsheetCheck, TellsASheetGivenMoreRowsThanItHolds) {
    XlsxBook book("full.xlsx", ".");
    ASSERT_TRUE(book.opened());
    const std::size_t answers = book.add_sheet("Answers", {"number"});
    const std::size_t tests = book.add_sheet("Tests", {"number"});
    book.write_row(tests, {number_cell(1)});
    for (std::uint32_t row = 1; row < 1048576; ++row) {
        book.write_row(answers, {number_cell(row)});
    }
    EXPECT_EQ(book.overflowed(), "");
    book.write_row(answers, {number_cell(0)});
    book.write_row(tests, {number_cell(2)});
    EXPECT_EQ(book.overflowed(), "Answers");
    ASSERT_TRUE(book.finish());
    EXPECT_TRUE(spreadsheet_is_whole("full.xlsx", {1048576, 3}));
}

}  // namespace
