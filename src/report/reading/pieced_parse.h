#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "report/reading/read_ahead.h"
#include "report/threads/ordered_pool.h"

// A large file parsed in pieces on worker threads at once, handed over read by read as one parse of it finds them.
class PiecedParse {
public:
    // `starts` as piece_starts() gives them.
    PiecedParse(const FileParse& file, std::vector<std::int64_t> starts, unsigned threads);

    // The next read's findings; the last is marked.
    ReadFound next();

private:
    // What a piece's reads found, and what its end tells.
    struct Piece {
        std::size_t first_read = 0;
        std::vector<ReadFound> reads;
        std::optional<ReadFound> end;
        std::int64_t line_ends = 0;
        std::size_t first_line_read = 0;
    };
    Piece parse(std::size_t piece) const;
    void take_piece();

    const FileParse& file_;
    std::vector<std::int64_t> starts_;
    std::vector<std::optional<Piece>> parsed_;
    // The piece being handed over, its lines counted after those before it.
    std::optional<Piece> piece_;
    std::int64_t lines_before_ = 0;
    // What the end of the piece before tells, where this piece's first line ends.
    std::optional<ReadFound> end_before_;
    std::int64_t end_lines_before_ = 0;
    std::size_t read_ = 0;
    bool ended_ = false;
    OrderedPool pool_;
};
