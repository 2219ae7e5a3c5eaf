/*
 * Counts the spellings in a plain list and keeps the index of the leading one right at each
 * addition, so that asking for it needs no search. Single additions and merges both go through the
 * counted add. Counts only grow, so the entry just raised is the only one that can overtake the
 * leader.
 */
#include "report/class/spellings.h"

#include <algorithm>

#include "report/class/student_summary.h"

bool Spellings::add(std::string_view spelling) { return add(spelling, 1); }

bool Spellings::add(std::string_view spelling, std::int64_t count) {
    // Noted before an entry is put in; it also keeps the next line from indexing an empty list.
    const bool first = counts_.empty();
    if (first || counts_[last_added_].first != spelling) {
        last_added_ = 0;
        while (last_added_ < counts_.size() && counts_[last_added_].first != spelling) {
            ++last_added_;
        }
        if (last_added_ == counts_.size()) {
            counts_.emplace_back(spelling, 0);
        }
    }
    counts_[last_added_].second += count;
    // A leader raised further is no change, and the first spelling already has index 0, where
    // most_used_ starts.
    if (first || last_added_ == most_used_ || !leads(last_added_)) {
        return first;
    }
    most_used_ = last_added_;
    return true;
}

bool Spellings::leads(std::size_t entry) const {
    const auto& [spelling, count] = counts_[entry];
    const auto& [best, best_count] = counts_[most_used_];
    // Ties go by name, not by arrival, so the order of merging does not matter: of Ann 2 and ann
    // 2, Ann leads, its capital being the lower byte.
    return count > best_count || (count == best_count && name_comes_before(spelling, best));
}

bool Spellings::merge(const Spellings& other) {
    bool changed = false;
    for (const auto& [spelling, count] : other.counts_) {
        // add stands before the ||, so that it still runs once changed is true.
        changed = add(spelling, count) || changed;
    }
    return changed;
}

const std::string& Spellings::most_used() const {
    static const std::string NONE;
    return counts_.empty() ? NONE : counts_[most_used_].first;
}

std::vector<std::string> Spellings::by_use() const {
    std::vector<std::size_t> order(counts_.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // The leader is put first by its index, as the counts alone would not settle a tie; others
    // used equally often stay in the order they were added.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if ((a == most_used_) != (b == most_used_)) {
            return a == most_used_;
        }
        return counts_[a].second > counts_[b].second;
    });
    std::vector<std::string> spellings;
    for (const std::size_t i : order) {
        spellings.push_back(counts_[i].first);
    }
    return spellings;
}
