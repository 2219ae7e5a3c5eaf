// The review list today: the answers at the end of each answers file, as
// the drill reads them, added to the history the drill draws its review
// from, in the order that makes the last ones last.

#include "report/class/review_today.h"

#include <algorithm>
#include <tuple>

#include "report/class/student_summary.h"

namespace {

std::int64_t offset_of(std::uint64_t read_order) {
    return static_cast<std::int64_t>(read_order - read_order_at(file_index_of(read_order), 0));
}

// An answer where it comes in the history: within a file by where it was
// written, as its start never falls behind the latest start before it; across
// files by that start.
struct Turn {
    std::int64_t start_seconds;
    std::uint64_t read_order;
    const RecentAnswer* answer;
};

}  // namespace

// Takes the answers of one piece of a file after another, each file's
// in the order of the file; of a stream, only its end is kept.
void RecentAnswers::take(std::vector<RecentAnswer>& answers) {
    for (RecentAnswer& answer : answers) {
        const std::size_t file = file_index_of(answer.read_order);
        if (file >= by_file_.size()) {
            by_file_.resize(file + 1);
        }
        std::deque<RecentAnswer>& kept = by_file_[file];
        // No end of the file can begin before what was read last.
        const std::int64_t earliest = review_lines_begin_after(offset_of(answer.read_order) + 1);
        while (!kept.empty() && offset_of(kept.front().read_order) <= earliest) {
            kept.pop_front();
        }
        kept.push_back(std::move(answer));
    }
    answers.clear();
}

// The history of those the drill reads: past the first line within the
// last REVIEW_READ_LIMIT bytes of each file, whose `lengths` are by
// file index.
FactHistory RecentAnswers::history(const std::vector<std::int64_t>& lengths, std::int64_t fluent_tenths) const {
    std::vector<Turn> turns;
    std::size_t kept = 0;
    for (const std::deque<RecentAnswer>& answers : by_file_) {
        kept += answers.size();
    }
    turns.reserve(kept);
    for (std::size_t file = 0; file < by_file_.size(); ++file) {
        const std::int64_t start = review_lines_begin_after(file < lengths.size() ? lengths[file] : 0);
        std::int64_t latest = start_seconds_of(std::nullopt);
        for (const RecentAnswer& answer : by_file_[file]) {
            if (offset_of(answer.read_order) <= start) {
                continue;
            }
            latest = std::max(latest, answer.answer.start_seconds);
            turns.push_back({latest, answer.read_order, &answer});
        }
    }
    const auto comes_first = [](const Turn& a, const Turn& b) {
        return std::tie(a.start_seconds, a.read_order) < std::tie(b.start_seconds, b.read_order);
    };
    // Those of one file come in order.
    if (!std::is_sorted(turns.begin(), turns.end(), comes_first)) {
        std::sort(turns.begin(), turns.end(), comes_first);
    }
    FactHistory history(fluent_tenths);
    for (const Turn& turn : turns) {
        history.add(turn.answer->student, turn.answer->answer);
    }
    return history;
}
