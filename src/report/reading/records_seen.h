#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "records/answers_format.h"
#include "records/record_identity.h"

// The records of the files read before, so that one read again from another
// file counts once, as in the file read first; within one file every
// record counts.
class RecordsSeen {
public:
    // The file that held the record first, if any.
    std::optional<std::size_t> file_with(const Fingerprint& print) const;
    // Keeps the record as the file's, unless a file held it before.
    void keep(const Fingerprint& print, std::size_t file);

    // A test's answers cut short at the end of a file, as in a copy made
    // while they were written: a later group of the same name and start
    // that begins with the same lines holds them again.
    void keep_cut(const AnswersGroup& group, std::size_t file);
    // Of a group, how many of its first lines a file held cut short, and
    // which file; none where none did.
    struct CutLines {
        std::size_t lines;
        std::size_t file;
    };
    std::optional<CutLines> cut_lines_of(const Fingerprint& test, const std::vector<AnswerLine>& group,
                                         std::size_t file) const;

    void clear();

private:
    struct CutGroup {
        Fingerprint test;
        Fingerprint print;
        std::size_t lines;
        std::size_t file;
    };

    std::unordered_map<Fingerprint, std::size_t, FingerprintHash> files_;
    std::vector<CutGroup> cut_;
};
