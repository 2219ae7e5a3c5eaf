#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "report/class/fact_tally.h"

// Tallies by fact in one array, found through a table of slots.
class FactTable {
public:
    // The fact's tally, a new one where the fact has none.
    FactTally& operator[](const Fact& fact);
    // Another's tallies added to these, the other left empty.
    void merge(FactTable&& other);

    const std::vector<std::pair<Fact, FactTally>>& entries() const { return entries_; }

    // Once every answer is added: the tallies sorted by fact, in no more room than they take.
    void finish();

private:
    std::size_t slot_of(const Fact& fact) const;
    void grow_slots();
    FactTally& add_entry(std::size_t slot, const Fact& fact, FactTally&& tally);

    std::vector<std::pair<Fact, FactTally>> entries_;
    std::vector<std::uint32_t> slots_;  // an index into entries_ plus one, or 0 where free
};
