#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "report/views/sheet/sheet_cells.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// A spreadsheet file written with libxlsxwriter, row by row in constant memory.
class XlsxBook {
public:
    // Temporary files go to `temporary_folder`, one that can be written.
    XlsxBook(const std::string& path, const std::string& temporary_folder);
    ~XlsxBook();
    XlsxBook(const XlsxBook&) = delete;
    XlsxBook& operator=(const XlsxBook&) = delete;

    bool opened() const { return book_ != nullptr; }

    // A sheet, by the index it is written to by.
    std::size_t add_sheet(const std::string& name, const std::vector<std::string>& header);
    void write_row(std::size_t sheet, const SheetRow& row);
    void write_rows(std::size_t sheet, const SheetRows& rows);

    // True when the whole file was written, as read back.
    bool finish();
    // The first sheet given more rows than a sheet holds, or empty.
    const std::string& overflowed() const { return overflowed_; }

private:
    struct Sheet;
    void begin_part(Sheet& sheet);
    void end_part(Sheet& sheet);
    void write_cells(std::size_t sheet, const SheetCell* cells, std::size_t count);
    lxw_format* number_format(SheetCell::Shown shown) const;

    lxw_workbook* book_ = nullptr;
    lxw_format* date_ = nullptr;
    lxw_format* date_time_ = nullptr;
    lxw_format* header_ = nullptr;
    // By SheetCell::Shown; none for a number shown as it is.
    std::array<lxw_format*, NUMBER_SHOWINGS> numbers_{};
    std::vector<std::unique_ptr<Sheet>> sheets_;
    // Of each part of each sheet, in the order the parts were added, the rows it holds.
    std::vector<std::uint32_t> rows_of_parts_;
    std::string path_;
    std::string temporary_folder_;
    bool written_ = true;
    std::string overflowed_;
};
