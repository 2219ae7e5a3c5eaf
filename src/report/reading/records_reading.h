#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/disk_interface.h"
#include "report/class/gathering.h"
#include "report/reading/input_files.h"

// Hands over, in the order of the files and of their lines, what was read.
struct ReadingCallbacks {
    std::function<void(PieceGathered& gathered)> take;
    std::function<void(const std::string& file, std::int64_t line, const std::string& what)> skipped;
    std::function<void(const std::string& file, const std::string& reason)> failed;
    // Of a file, how many tests, or answers, had been read from `other`.
    std::function<void(const std::string& file, std::int64_t count, bool answers, const std::string& other)> repeated;
};

// Of a records file, a part: where it begins, at a record, and the lines before it; it ends where the next begins.
struct FilePart {
    std::int64_t begin;
    std::int64_t lines_before;
};

// A records file out of time order as groups of its parts, read in time order, each put in order where it must be.
struct PiecesPutInOrder {
    struct Group {
        std::vector<std::size_t> parts;  // in the file's order
        bool to_sort;
        std::int64_t latest;  // start of its tests, after which what was written since comes
    };
    std::vector<FilePart> parts;  // in the file's order
    std::vector<Group> groups;    // in time order
};

struct ReadingTotals {
    std::int64_t tests_read = 0;
    std::int64_t skipped = 0;  // in records files
    std::int64_t answers_files = 0;
    std::int64_t answers_read = 0;
    std::int64_t answers_skipped = 0;
    bool every_file_read = true;
    // Of each file, whether it holds its records in the order of their starts; and its length.
    std::vector<bool> in_start_order;
    std::vector<std::int64_t> lengths;
    // Of each file out of order, where its pieces may each be put in order on its own.
    std::vector<std::optional<PiecesPutInOrder>> pieces_put_in_order;
    // Of each file out of order whose pieces may not, where it is a few runs in time order, the runs.
    std::vector<std::optional<std::vector<FilePart>>> runs_in_time_order;
};

// How a large file is split up: into pieces read on several threads at once.
struct ReadingPlan {
    std::int64_t piece_size = 512 * 1024;
    unsigned threads = 0;  // 0: as many as the machine has cores, up to 16 a file, 8 merged
    std::int64_t answers_piece_size = 1024 * 1024;
    // Of a file of answers, how many pieces each thread may parse ahead of the one taken.
    unsigned answers_pieces_ahead = 4;
    // Of a file of answers, at most so many threads, where the machine has as many cores.
    unsigned most_answers_threads = 16;
    // Whether a record read again from another file counts once: not where only the order is wanted.
    bool counts_repeats_once = true;
    // Whether only the order of the starts is wanted, and so only starts are read.
    bool starts_only = false;
    // Of each file by its index, the pieces a first reading found, where each may be put in order on its own.
    std::vector<std::optional<PiecesPutInOrder>> pieces_put_in_order{};
    // Of each file by its index, the runs a first reading found, where a file read alone may be merged from them.
    std::vector<std::optional<std::vector<FilePart>>> runs_in_time_order{};
};

// How many threads files merged share under the plan, fewer than a file read alone takes.
unsigned reading_threads(const ReadingPlan& plan);

// Reads the files in order, "-" being standard input, each record counted once.
ReadingTotals read_records_files(DiskInterface& disk, const std::vector<InputFile>& files, std::FILE* standard_input,
                                 const TestGatherer& gatherer, const ReadingCallbacks& callbacks,
                                 const ReadingPlan& plan = {});
