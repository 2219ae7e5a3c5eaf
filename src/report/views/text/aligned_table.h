#pragma once

#include <string>
#include <vector>

// Rows of cells written in columns as wide as their widest cell, counted in
// the columns a terminal shows; cells must be printable UTF-8.
class AlignedTable {
public:
    enum class Align { left, right };

    explicit AlignedTable(std::vector<Align> alignments) : alignments_(std::move(alignments)) {}

    void add_row(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }

    std::string text() const;

private:
    std::vector<Align> alignments_;
    std::vector<std::vector<std::string>> rows_;
};
