#include "report/views/text/aligned_table.h"

#include <algorithm>

#include "report/views/text/display_text.h"

std::string AlignedTable::text() const {
    std::vector<std::size_t> widths(alignments_.size(), 0);
    for (const auto& row : rows_) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            widths[column] = std::max(widths[column], display_width(row[column]));
        }
    }
    std::string text;
    for (const auto& row : rows_) {
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            if (column > 0) {
                line += "  ";
            }
            const bool last = column + 1 == row.size();
            if (alignments_[column] == Align::right) {
                line += padded_left(row[column], widths[column]);
            } else {
                // Nothing pads the end of a line.
                line += last ? row[column] : padded_right(row[column], widths[column]);
            }
        }
        text += line + "\n";
    }
    return text;
}
