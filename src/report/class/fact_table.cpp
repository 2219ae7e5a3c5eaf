#include "report/class/fact_table.h"

#include <algorithm>

namespace {

constexpr std::size_t FIRST_SLOTS = 8;
constexpr std::size_t LEAST_GROWTH = 4;

}  // namespace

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

void FactTable::grow_slots() {
    std::size_t size = slots_.empty() ? FIRST_SLOTS : 2 * slots_.size();
    while (4 * (entries_.size() + 1) > 3 * size) {
        size *= 2;
    }
    slots_.assign(size, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        slots_[slot_of(entries_[i].first)] = static_cast<std::uint32_t>(i + 1);
    }
}

// The entries grow by an eighth rather than double, and at most three
// quarters of the slots are taken, so that a table of a great many facts
// holds little room it does not use.
FactTally& FactTable::add_entry(std::size_t slot, const Fact& fact, FactTally&& tally) {
    if (4 * (entries_.size() + 1) > 3 * slots_.size()) {
        grow_slots();
        slot = slot_of(fact);
    }
    if (entries_.size() == entries_.capacity()) {
        entries_.reserve(entries_.capacity() + std::max(LEAST_GROWTH, entries_.capacity() / 8));
    }
    entries_.emplace_back(fact, std::move(tally));
    slots_[slot] = static_cast<std::uint32_t>(entries_.size());
    return entries_.back().second;
}

FactTally& FactTable::operator[](const Fact& fact) {
    if (slots_.empty()) {
        grow_slots();
    }
    const std::size_t slot = slot_of(fact);
    if (slots_[slot] != 0) {
        return entries_[slots_[slot] - 1].second;
    }
    return add_entry(slot, fact, FactTally{});
}

void FactTable::merge(FactTable&& other) {
    if (entries_.empty()) {
        *this = std::move(other);
        return;
    }
    if (slots_.empty()) {
        grow_slots();
    }
    for (auto& [fact, tally] : other.entries_) {
        const std::size_t slot = slot_of(fact);
        if (slots_[slot] != 0) {
            entries_[slots_[slot] - 1].second.merge(tally);
        } else {
            add_entry(slot, fact, std::move(tally));
        }
    }
    other = FactTable();
}

// Once every answer is added: the tallies sorted by fact, in no more room
// than they take, and no facts to find.
void FactTable::finish() {
    std::sort(entries_.begin(), entries_.end(),
              [](const auto& a, const auto& b) { return comes_before(a.first, b.first); });
    entries_.shrink_to_fit();
    slots_ = std::vector<std::uint32_t>();
}
