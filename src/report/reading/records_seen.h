#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "records/answers_format.h"
#include "records/record_identity.h"

// The records of the files read before, so that one read again from another file counts once.
class RecordsSeen {
public:
    // The file that held the record first, if any, of the files of tests or of `answers`.
    std::optional<std::size_t> file_with(const Fingerprint& print, bool answers) const;
    // Keeps the record as the file's, unless a file held it before.
    void keep(const Fingerprint& print, std::size_t file, bool answers);
    // Keeps a file's records, read whole in runs in any order, in a flat table of 16 bytes each, on up to `threads`.
    void keep_file(std::vector<std::vector<Fingerprint>> runs, std::size_t file, bool answers, unsigned threads);

    // A test's answers cut short at the end of a file, as a later group may hold them again.
    struct Cut {
        Fingerprint test;  // its name and start
        Fingerprint print;
        std::size_t lines;
    };
    void keep_cut(const Cut& cut, std::size_t file);
    // Of a group, how many of its first lines a file held cut short, and which file.
    struct CutLines {
        std::size_t lines;
        std::size_t file;
    };
    std::optional<CutLines> cut_lines_of(const Fingerprint& test, const std::vector<AnswerLine>& group,
                                         std::size_t file) const;

    void clear();

private:
    struct CutGroup {
        Cut cut;
        std::size_t file;
    };

    // A file's records, sorted, with where each share of them by their first bits begins.
    struct KeptFile {
        std::size_t file;
        std::unique_ptr<Fingerprint[]> prints;
        std::vector<std::uint32_t> shares;
        unsigned share_bits;
    };
    // Of each kind: the files kept whole, and the records kept one at a time, the first few listed.
    struct KindSeen {
        std::vector<KeptFile> files;
        std::vector<std::pair<Fingerprint, std::size_t>> few;
        std::unordered_map<Fingerprint, std::size_t, FingerprintHash> each;
    };

    KindSeen kinds_[2];
    std::vector<CutGroup> cut_;
};
