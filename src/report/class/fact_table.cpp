/*
 * Finds a fact's tally by linear probing over slots that hold an index into the entries plus one,
 * so that growing rebuilds the slots and leaves the tallies where they are. A lookup adds the fact
 * where it is missing. finish() sorts the entries and drops the slots, so it comes after the last
 * lookup.
 */
#include "report/class/fact_table.h"

#include <algorithm>

namespace {

constexpr std::size_t FIRST_SLOTS = 64;

}  // namespace

// Ends at the fact's own slot or at the free one where it would go; the mask needs a power of two,
// which 64 doubled stays.
std::size_t FactTable::slot_of(const Fact& fact) const {
    const std::uint64_t packed = (static_cast<std::uint64_t>(fact.left) << 32 | fact.right) ^
                                 (fact.operation == '/' ? 0x5555555555555555ULL : 0);
    const std::size_t mask = slots_.size() - 1;
    // Fibonacci hashing spreads near numbers over the table.
    std::size_t slot = static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
    while (slots_[slot] != 0 && !(entries_[slots_[slot] - 1].first == fact)) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

void FactTable::grow() {
    slots_.assign(slots_.empty() ? FIRST_SLOTS : 2 * slots_.size(), 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        slots_[slot_of(entries_[i].first)] = static_cast<std::uint32_t>(i + 1);
    }
}

FactTally& FactTable::operator[](const Fact& fact) {
    if (slots_.empty()) {
        grow();
    }
    std::size_t slot = slot_of(fact);
    if (slots_[slot] != 0) {
        return entries_[slots_[slot] - 1].second;
    }
    // At most half the slots are taken, so that a search ends soon.
    if (2 * (entries_.size() + 1) > slots_.size()) {
        // The 33rd fact makes 66 against 64 slots and doubles them to 128; the mask changes, so
        // the free slot is looked for again.
        grow();
        slot = slot_of(fact);
    }
    // The reference returned holds until the next new fact, which may move the entries.
    entries_.emplace_back(fact, FactTally{});
    slots_[slot] = static_cast<std::uint32_t>(entries_.size());
    return entries_.back().second;
}

void FactTable::finish() {
    std::sort(entries_.begin(), entries_.end(),
              [](const auto& a, const auto& b) { return comes_before(a.first, b.first); });
    entries_.shrink_to_fit();
    slots_ = std::vector<std::uint32_t>();
}
