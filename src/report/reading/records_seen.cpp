// The records of the files read before, so that one read again from another
// file counts once, as in the file read first; within one file every
// record counts. Tests are only ever met again among tests, and answers
// among answers, so each kind is kept apart.

#include "report/reading/records_seen.h"

#include <algorithm>

#include "report/threads/thread_crew.h"

namespace {

bool comes_before(const Fingerprint& a, const Fingerprint& b) {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
}

// A share of a file's records holds from this many to twice as many:
// fingerprints are spread evenly, so a look goes straight to its few
// neighbours, for at most an eighth of a byte a record.
constexpr std::size_t RECORDS_A_SHARE = 32;

// A file of fewer records is kept on the thread that asks: threads would
// cost more than they save.
constexpr std::size_t RECORDS_FOR_THREADS = 65536;

// Of the records kept one at a time, how many are listed before the rest go in a table.
constexpr std::size_t FEW_LISTED = 8;

std::size_t share_of(const Fingerprint& print, unsigned share_bits) {
    return share_bits == 0 ? 0 : static_cast<std::size_t>(print.high >> (64 - share_bits));
}

// Of a look from where a print would lie, the steps taken before the rest
// of its share is searched by halves: prints made alike in more bits than
// the share's, as a file's could be, cost no more than that.
constexpr std::ptrdiff_t STEPS_FROM_WHERE_IT_WOULD_LIE = 8;

// Whether the sorted prints of a share, alike in their first `share_bits`
// bits and spread evenly after them, hold `print`: looked for from where
// it would lie were they evenly spaced, a step or two away, as a search by
// halves would go through several of the share's cache lines.
bool share_holds(const Fingerprint* begin, const Fingerprint* end, const Fingerprint& print, unsigned share_bits) {
    if (begin == end) {
        return false;
    }
    const auto count = static_cast<std::uint64_t>(end - begin);
    const std::uint64_t after_share = share_bits == 0 ? print.high : print.high << share_bits;
    const Fingerprint* at = begin + std::min(count - 1, ((after_share >> 32) * count) >> 32);
    constexpr std::ptrdiff_t STEPS = STEPS_FROM_WHERE_IT_WOULD_LIE;
    if (comes_before(*at, print)) {
        const Fingerprint* const stop = end - at > STEPS ? at + STEPS : end;
        for (++at; at != stop; ++at) {
            if (!comes_before(*at, print)) {
                return *at == print;
            }
        }
        return std::binary_search(stop, end, print, comes_before);
    }
    const Fingerprint* const stop = at - begin > STEPS ? at - STEPS : begin;
    for (; at != stop; --at) {
        if (!comes_before(print, *at)) {
            return *at == print;
        }
    }
    return std::binary_search(begin, stop + 1, print, comes_before);
}

}  // namespace

// The file that held the record first, if any, of the files of tests or
// of `answers`.
std::optional<std::size_t> RecordsSeen::file_with(const Fingerprint& print, bool answers) const {
    const KindSeen& kind = kinds_[answers ? 1 : 0];
    for (const KeptFile& kept : kind.files) {
        const std::size_t share = share_of(print, kept.share_bits);
        const Fingerprint* begin = kept.prints.get() + kept.shares[share];
        const Fingerprint* end = kept.prints.get() + kept.shares[share + 1];
        if (share_holds(begin, end, print, kept.share_bits)) {
            return kept.file;
        }
    }
    for (const auto& [kept, file] : kind.few) {
        if (kept == print) {
            return file;
        }
    }
    if (kind.each.empty()) {
        return std::nullopt;
    }
    const auto found = kind.each.find(print);
    return found != kind.each.end() ? std::optional<std::size_t>(found->second) : std::nullopt;
}

// Keeps the record as the file's, unless a file held it before: one at
// a time, as files read in step are. A merge keeps those of one second at
// a time, mostly a few, so the first few are listed, which costs nothing
// to clear.
void RecordsSeen::keep(const Fingerprint& print, std::size_t file, bool answers) {
    KindSeen& kind = kinds_[answers ? 1 : 0];
    if (kind.few.size() < FEW_LISTED) {
        if (std::none_of(kind.few.begin(), kind.few.end(), [&](const auto& kept) { return kept.first == print; })) {
            kind.few.emplace_back(print, file);
        }
        return;
    }
    kind.each.try_emplace(print, file);
}

// The runs, as the pieces of the file found them, are dealt out by their
// fingerprints' first bits into the shares they fall in, each share then
// sorted alone: fingerprints are spread evenly, so each holds a few dozen.
// Each thread counts, then deals, the fingerprints of its own runs, each
// share's room split among the threads in the order of their runs, and
// then sorts its own shares, as the next file waits for the table.
void RecordsSeen::keep_file(std::vector<std::vector<Fingerprint>> runs, std::size_t file, bool answers,
                            unsigned threads) {
    std::size_t total = 0;
    for (const std::vector<Fingerprint>& run : runs) {
        total += run.size();
    }
    unsigned share_bits = 0;
    while (share_bits < 31 && (total >> (share_bits + 1)) >= RECORDS_A_SHARE) {
        ++share_bits;
    }
    const std::size_t share_count = std::size_t{1} << share_bits;
    const std::size_t parts =
        total < RECORDS_FOR_THREADS ? 1 : std::min<std::size_t>({threads, share_count, runs.size()});
    const auto runs_of = [&](std::size_t part) {
        return std::make_pair(runs.begin() + static_cast<std::ptrdiff_t>(part * runs.size() / parts),
                              runs.begin() + static_cast<std::ptrdiff_t>((part + 1) * runs.size() / parts));
    };
    // Of each part, first how many of its fingerprints fall in each share,
    // then where in the share the next of them goes.
    std::vector<std::vector<std::uint32_t>> places(parts, std::vector<std::uint32_t>(share_count, 0));
    run_jobs(parts, static_cast<unsigned>(parts), [&](std::size_t part) {
        const auto [first, end] = runs_of(part);
        for (auto run = first; run != end; ++run) {
            for (const Fingerprint& print : *run) {
                ++places[part][share_of(print, share_bits)];
            }
        }
    });
    std::vector<std::uint32_t> shares(share_count + 1, 0);
    std::uint32_t place = 0;
    for (std::size_t share = 0; share < share_count; ++share) {
        shares[share] = place;
        for (std::vector<std::uint32_t>& of_part : places) {
            place += std::exchange(of_part[share], place);
        }
    }
    shares[share_count] = place;
    // Left unset, as every place is dealt a fingerprint.
    std::unique_ptr<Fingerprint[]> prints(new Fingerprint[total]);
    run_jobs(parts, static_cast<unsigned>(parts), [&](std::size_t part) {
        const auto [first, end] = runs_of(part);
        for (auto run = first; run != end; ++run) {
            for (const Fingerprint& print : *run) {
                prints[places[part][share_of(print, share_bits)]++] = print;
            }
        }
    });
    run_jobs(parts, static_cast<unsigned>(parts), [&](std::size_t part) {
        for (std::size_t share = part * share_count / parts; share < (part + 1) * share_count / parts; ++share) {
            std::sort(prints.get() + shares[share], prints.get() + shares[share + 1], comes_before);
        }
    });
    kinds_[answers ? 1 : 0].files.push_back({file, std::move(prints), std::move(shares), share_bits});
}

// A test's answers cut short at the end of a file, as in a copy made
// while they were written: a later group of the same name and start
// that begins with the same lines holds them again.
void RecordsSeen::keep_cut(const Cut& cut, std::size_t file) { cut_.push_back({cut, file}); }

std::optional<RecordsSeen::CutLines> RecordsSeen::cut_lines_of(const Fingerprint& test,
                                                               const std::vector<AnswerLine>& group,
                                                               std::size_t file) const {
    for (const auto& [cut, cut_file] : cut_) {
        if (cut_file == file || cut.test != test || cut.lines > group.size()) {
            continue;
        }
        if (AnswersGroup::print_of(cut.test, group.data(), cut.lines) == cut.print) {
            return CutLines{cut.lines, cut_file};
        }
    }
    return std::nullopt;
}

void RecordsSeen::clear() {
    for (KindSeen& kind : kinds_) {
        kind.files.clear();
        kind.few.clear();
        if (!kind.each.empty()) {
            kind.each.clear();
        }
    }
    cut_.clear();
}
