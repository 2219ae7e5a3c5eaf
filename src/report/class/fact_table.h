#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "report/class/fact_tally.h"

// Tallies by fact, found through a table of slots.
class FactTable {
public:
    using Entry = std::pair<Fact, FactTally>;

    // The entries in the order they are kept.
    class Entries {
    public:
        class Iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Entry;
            using difference_type = std::ptrdiff_t;
            using pointer = const Entry*;
            using reference = const Entry&;

            Iterator(const FactTable& table, std::size_t index) : table_(&table), index_(index) {}
            const Entry& operator*() const { return table_->entry(index_); }
            const Entry* operator->() const { return &table_->entry(index_); }
            Iterator& operator++() {
                ++index_;
                return *this;
            }
            bool operator==(const Iterator& other) const { return index_ == other.index_; }
            bool operator!=(const Iterator& other) const { return index_ != other.index_; }

        private:
            const FactTable* table_;
            std::size_t index_;
        };

        explicit Entries(const FactTable& table) : table_(table) {}
        Iterator begin() const { return {table_, 0}; }
        Iterator end() const { return {table_, table_.count_}; }
        std::size_t size() const { return table_.count_; }
        bool empty() const { return table_.count_ == 0; }

    private:
        const FactTable& table_;
    };

    // The fact's tally, a new one where the fact has none.
    FactTally& operator[](const Fact& fact);
    // Another's tallies added to these, the other left empty.
    void merge(FactTable&& other);

    // Once finished, sorted by fact.
    Entries entries() const { return Entries(*this); }

    // Once every answer is added: the tallies sorted by fact, and no facts to find.
    void finish();

private:
    // The later chunks are found out of line, keeping the search of a table of a class's few facts short.
    Entry& entry(std::size_t index) { return index < CHUNK ? first_[index] : later_entry(index); }
    const Entry& entry(std::size_t index) const { return index < CHUNK ? first_[index] : later_entry(index); }
    Entry& later_entry(std::size_t index);
    const Entry& later_entry(std::size_t index) const;
    std::size_t slot_of(const Fact& fact) const;
    void grow_slots();
    FactTally& add_entry(std::size_t slot, const Fact& fact, FactTally&& tally);
    void sort_chunks();

    static constexpr std::size_t CHUNK = 4096;
    // The first CHUNK entries, then chunks of as many; only the last one grows.
    std::vector<Entry> first_;
    std::vector<std::vector<Entry>> later_;
    std::size_t count_ = 0;
    std::vector<std::uint32_t> slots_;  // an index of an entry plus one, or 0 where free
};

// Inline: finding a fact is the inner loop of every view of facts.
inline std::size_t FactTable::slot_of(const Fact& fact) const {
    const std::uint64_t packed = (static_cast<std::uint64_t>(fact.left) << 32 | fact.right) ^
                                 (fact.operation == '/' ? 0x5555555555555555ULL : 0);
    const std::size_t mask = slots_.size() - 1;
    // Fibonacci hashing spreads near numbers over the table.
    std::size_t slot = static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
    while (slots_[slot] != 0 && !(entry(slots_[slot] - 1).first == fact)) {
        slot = (slot + 1) & mask;
    }
    return slot;
}
