// The pieces begin where a record, or a test's answers, begins, and each
// is read in the reads the whole file is read in, so that what a read finds
// is what its pieces found in it, in their order, their lines counted on
// from the pieces before. What the end of a piece tells, a record cut short
// or a test's last answers, one parse finds at the line that begins the
// next piece, so it comes with the read in which that line ends. Where a
// piece's read fails, that read fails and ends the file.

#include "report/reading/pieced_parse.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

bool failed(const ReadFound& found) {
    return std::any_of(found.told.begin(), found.told.end(),
                       [](const ReadFound::Told& told) { return told.what == ReadFound::Told::failed; });
}

// Appends what a piece found, its lines counted on from those before it.
void append(ReadFound& found, ReadFound&& part, std::int64_t lines_before) {
    for (ReadFound::Told& told : part.told) {
        told.count_lines_after(lines_before);
        found.told.push_back(std::move(told));
    }
    if (found.records.empty()) {
        found.records = std::move(part.records);
    } else {
        std::move(part.records.begin(), part.records.end(), std::back_inserter(found.records));
    }
    found.places.insert(found.places.end(), part.places.begin(), part.places.end());
}

}  // namespace

PiecedParse::PiecedParse(const FileParse& file, std::vector<std::int64_t> starts, unsigned threads)
    : file_(file),
      starts_(std::move(starts)),
      parsed_(starts_.size()),
      pool_(starts_.size(), threads, threads + 1, [this](std::size_t piece) { parsed_[piece] = parse(piece); }) {}

PiecedParse::Piece PiecedParse::parse(std::size_t index) const {
    const bool last = index + 1 == starts_.size();
    FileParse part(file_, starts_[index], last ? file_.end() : starts_[index + 1]);
    Piece piece;
    piece.first_read = part.first_read();
    for (bool ended = false; !ended;) {
        ReadFound found = part.read_next();
        ended = found.last;
        if (ended && !last && !failed(found)) {
            piece.end = std::move(found);
        } else {
            piece.reads.push_back(std::move(found));
        }
    }
    piece.line_ends = part.line_ends();
    piece.first_line_read = part.first_line_read();
    return piece;
}

// The pieces come in order; the last read of the last one ends the file.
void PiecedParse::take_piece() {
    const std::size_t piece = pool_.next_done();
    piece_ = std::move(*parsed_[piece]);
    parsed_[piece].reset();
}

ReadFound PiecedParse::next() {
    ReadFound found;
    while (!ended_) {
        if (!piece_) {
            take_piece();
        }
        Piece& piece = *piece_;
        if (end_before_ && piece.first_line_read == read_) {
            append(found, std::move(*end_before_), end_lines_before_);
            end_before_.reset();
        }
        if (read_ < piece.first_read) {
            break;
        }
        const std::size_t at = read_ - piece.first_read;
        if (at < piece.reads.size()) {
            ReadFound& part = piece.reads[at];
            // The end of the file, or a read that failed.
            const bool last = part.last;
            append(found, std::move(part), lines_before_);
            if (last) {
                found.last = ended_ = true;
                break;
            }
        }
        if (at + 1 < piece.reads.size()) {
            break;
        }
        end_before_ = std::move(piece.end);
        end_lines_before_ = lines_before_;
        lines_before_ += piece.line_ends;
        piece_.reset();
    }
    ++read_;
    return found;
}
