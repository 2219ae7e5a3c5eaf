#include "report/class/fact_table.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr std::size_t FIRST_SLOTS = 8;
constexpr std::size_t LEAST_GROWTH = 4;

}  // namespace

FactTable::Entry& FactTable::later_entry(std::size_t index) { return later_[index / CHUNK - 1][index % CHUNK]; }

const FactTable::Entry& FactTable::later_entry(std::size_t index) const {
    return later_[index / CHUNK - 1][index % CHUNK];
}

void FactTable::grow_slots() {
    std::size_t size = slots_.empty() ? FIRST_SLOTS : 2 * slots_.size();
    while (4 * (count_ + 1) > 3 * size) {
        size *= 2;
    }
    slots_.assign(size, 0);
    for (std::size_t i = 0; i < count_; ++i) {
        slots_[slot_of(entry(i).first)] = static_cast<std::uint32_t>(i + 1);
    }
}

// The first chunk grows by an eighth rather than doubles, and at most three
// quarters of the slots are taken, so that a table of few facts holds little
// room it does not use. Later chunks take their whole room at once and are
// never moved: a table of a great many facts is neither copied as it grows
// nor leaves the room it grew out of in pieces.
FactTally& FactTable::add_entry(std::size_t slot, const Fact& fact, FactTally&& tally) {
    if (4 * (count_ + 1) > 3 * slots_.size()) {
        grow_slots();
        slot = slot_of(fact);
    }
    if (count_ >= CHUNK && count_ % CHUNK == 0) {
        later_.emplace_back().reserve(CHUNK);
    }
    std::vector<Entry>& last = later_.empty() ? first_ : later_.back();
    if (last.size() == last.capacity()) {
        last.reserve(std::min(CHUNK, last.capacity() + std::max(LEAST_GROWTH, last.capacity() / 8)));
    }
    last.emplace_back(fact, std::move(tally));
    slots_[slot] = static_cast<std::uint32_t>(++count_);
    return last.back().second;
}

FactTally& FactTable::operator[](const Fact& fact) {
    if (slots_.empty()) {
        grow_slots();
    }
    const std::size_t slot = slot_of(fact);
    if (slots_[slot] != 0) {
        return entry(slots_[slot] - 1).second;
    }
    return add_entry(slot, fact, FactTally{});
}

void FactTable::merge(FactTable&& other) {
    if (count_ == 0) {
        *this = std::move(other);
        return;
    }
    if (slots_.empty()) {
        grow_slots();
    }
    const auto add_chunk = [this](std::vector<Entry>& chunk) {
        for (auto& [fact, tally] : chunk) {
            const std::size_t slot = slot_of(fact);
            if (slots_[slot] != 0) {
                entry(slots_[slot] - 1).second.merge(tally);
            } else {
                add_entry(slot, fact, std::move(tally));
            }
        }
    };
    add_chunk(other.first_);
    for (std::vector<Entry>& chunk : other.later_) {
        add_chunk(chunk);
    }
    other = FactTable();
}

// Sorted where they lie, without a second copy of a table of a great many
// facts: the order found first, then each entry moved to its place, cycle
// by cycle.
void FactTable::sort_chunks() {
    std::vector<std::uint32_t> order(count_);
    std::iota(order.begin(), order.end(), 0U);
    std::sort(order.begin(), order.end(),
              [this](std::uint32_t a, std::uint32_t b) { return comes_before(entry(a).first, entry(b).first); });
    for (std::size_t start = 0; start < count_; ++start) {
        if (order[start] == start) {
            continue;
        }
        Entry held = std::move(entry(start));
        std::size_t at = start;
        for (std::size_t from = order[at]; from != start; from = order[at]) {
            entry(at) = std::move(entry(from));
            order[at] = static_cast<std::uint32_t>(at);
            at = from;
        }
        entry(at) = std::move(held);
        order[at] = static_cast<std::uint32_t>(at);
    }
}

// Once every answer is added: the tallies sorted by fact, and no facts to
// find.
void FactTable::finish() {
    if (later_.empty()) {
        std::sort(first_.begin(), first_.end(),
                  [](const auto& a, const auto& b) { return comes_before(a.first, b.first); });
        first_.shrink_to_fit();
    } else {
        sort_chunks();
    }
    slots_ = std::vector<std::uint32_t>();
}
