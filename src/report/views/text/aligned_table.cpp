/*
 * Lays out rows of text cells in columns by going over the rows twice. The first pass finds the
 * widest cell of each column, and the second pads every cell to that width and sends one finished
 * line at a time to the output. The member that returns a string runs the same two passes over its
 * stored rows.
 */
#include "report/views/text/aligned_table.h"

#include <algorithm>

#include "report/views/text/display_text.h"

namespace {

// The row may have no more cells than alignments or widths has entries, as both are indexed by its
// columns.
void write_line(const std::vector<AlignedTable::Align>& alignments, const std::vector<std::size_t>& widths,
                const std::vector<std::string>& row, std::string& line) {
    line.clear();
    for (std::size_t column = 0; column < row.size(); ++column) {
        if (column > 0) {
            line += "  ";
        }
        const bool last = column + 1 == row.size();
        if (alignments[column] == AlignedTable::Align::right) {
            line += padded_left(row[column], widths[column]);
        } else {
            // Nothing pads the end of a line.
            line += last ? row[column] : padded_right(row[column], widths[column]);
        }
    }
    line += '\n';
}

}  // namespace

// A table of many rows, never held: each row is made twice, once to
// measure the columns and once to be written.
void AlignedTable::write(const std::vector<Align>& alignments, std::size_t row_count, const RowMaker& make_row,
                         BufferedOutput& output) {
    std::vector<std::size_t> widths(alignments.size(), 0);
    std::vector<std::string> cells;
    for (std::size_t row = 0; row < row_count; ++row) {
        cells.clear();
        // Both passes must get the same cells from make_row; a cell wider the second time is not
        // cut and pushes its line out of step.
        make_row(row, cells);
        for (std::size_t column = 0; column < cells.size(); ++column) {
            widths[column] = std::max(widths[column], display_width(cells[column]));
        }
    }
    std::string line;
    for (std::size_t row = 0; row < row_count; ++row) {
        cells.clear();
        make_row(row, cells);
        write_line(alignments, widths, cells, line);
        output << line;
    }
}

std::string AlignedTable::text() const {
    std::string text;
    // Declared before the output that takes it, so it outlives that output.
    const PieceWriter append = [&](std::string_view piece) { text.append(piece); };
    {
        BufferedOutput output(append);
        write(
            alignments_, rows_.size(), [&](std::size_t row, std::vector<std::string>& cells) { cells = rows_[row]; },
            output);
    }
    return text;
}
