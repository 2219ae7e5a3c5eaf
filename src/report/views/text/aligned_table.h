#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "report/views/buffered_output.h"

// Rows of printable UTF-8 cells in columns as wide as their widest cell.
class AlignedTable {
public:
    enum class Align { left, right };
    // Makes row `row`'s cells in `cells`.
    using RowMaker = std::function<void(std::size_t row, std::vector<std::string>& cells)>;

    explicit AlignedTable(std::vector<Align> alignments) : alignments_(std::move(alignments)) {}

    void add_row(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }

    std::string text() const;

    // A table of many rows, never held: each row made once to measure and once to be written.
    static void write(const std::vector<Align>& alignments, std::size_t row_count, const RowMaker& make_row,
                      BufferedOutput& output);

private:
    std::vector<Align> alignments_;
    std::vector<std::vector<std::string>> rows_;
};
