// A spreadsheet's rows kept many to a block come back each whole and in
// order, however many cells each has, a row longer than a block's room for
// one among them.

#include "report/views/sheet/sheet_cells.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SheetRows, HandsBackEachRowWholeAndInOrderAcrossBlocks) {
    SheetRows rows;
    EXPECT_FALSE(has_rows(rows));
    std::vector<std::vector<double>> added;
    for (int row = 0; row < 3000; ++row) {
        std::vector<SheetCell>& cells = new_row(rows);
        added.emplace_back();
        for (int cell = 0; cell < 1 + row % 25; ++cell) {
            cells.push_back(number_cell(row * 100 + cell));
            added.back().push_back(row * 100 + cell);
        }
        end_row(rows);
    }
    EXPECT_TRUE(has_rows(rows));
    EXPECT_GT(rows.blocks.size(), 1U);
    std::vector<std::vector<double>> handed_back;
    for_each_row(rows, [&](const SheetCell* cells, std::size_t count) {
        handed_back.emplace_back();
        for (std::size_t cell = 0; cell < count; ++cell) {
            handed_back.back().push_back(cells[cell].number);
        }
    });
    EXPECT_EQ(handed_back, added);
}

}  // namespace
