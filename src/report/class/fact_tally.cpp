// The times of a fact's answers, in tenths of a second, for an exact
// median, in the least room: up to six short ones packed in one word, so
// that a fact answered a few times costs nothing more; more of them, or a
// time from 102.4 seconds on, kept apart.

#include "report/class/fact_tally.h"

#include <algorithm>
#include <memory>

namespace {

// A list of this many times, or more, is counted by value once that takes
// less room.
constexpr std::uint32_t SHORTEST_COUNTED = 64;

}  // namespace

// A wrong answer that is the exact negative of the right one, such as -6 where 6 was due. The
// check that it was wrong matters for zero, which equals its own negative. Widening to 64 bits
// first keeps the negation from wrapping.
bool is_sign_slip(const AnswerRecord& answer) {
    return !answer.was_right && answer.given &&
           static_cast<std::int64_t>(*answer.given) == -std::int64_t{answer.answer};
}

// More times than are packed: listed, or counted by value once that takes
// less room, and the long ones as they are.
struct AnswerTimes::Apart {
    // In the order added, not sorted; emptied for good once the times are counted by value.
    std::vector<std::uint16_t> listed;
    std::vector<std::uint32_t> counts;  // by tenths; where empty, the times are listed
    // The sum of counts, kept so that the number of times is known without walking them.
    std::uint64_t counted = 0;
    std::vector<std::int64_t> long_times;

    // A full list grows, or is counted by value where its longest time
    // takes fewer counts than half its times.
    void add(std::uint16_t tenths, std::uint32_t times) {
        // Ends with times at 0 if all were listed. Otherwise the rest, or all of them if already
        // counted by value, is added in one step below.
        for (; times > 0 && counts.empty(); --times) {
            // Checked only when the list would have to grow, so the search for the longest time is
            // not repeated at each add.
            if (listed.size() == listed.capacity() && listed.size() >= SHORTEST_COUNTED) {
                const std::uint32_t longest = std::max(tenths, *std::max_element(listed.begin(), listed.end()));
                // A count takes four bytes and a listed time two. With 64 listed and a longest
                // time of 31, 32 counts take the same 128 bytes, and the list would still have to
                // grow.
                if (2 * (longest + 1) <= listed.size()) {
                    counts.assign(longest + 1, 0);
                    for (const std::uint16_t listed_tenths : listed) {
                        ++counts[listed_tenths];
                    }
                    // The time in hand is not in this number yet: the break skips the loop's
                    // decrement, so it is counted below.
                    counted = listed.size();
                    // Assigning a new vector gives the memory back, which clear() would not.
                    listed = std::vector<std::uint16_t>();
                    break;
                }
            }
            listed.push_back(tenths);
        }
        if (times > 0) {
            if (tenths >= counts.size()) {
                // At least doubles, so that rising times do not resize at each step: 40 counts and
                // a time of 50 make 80. The cap still leaves room, as a short time is below
                // SHORT_TENTHS.
                counts.resize(
                    std::min<std::size_t>(SHORT_TENTHS, std::max<std::size_t>(tenths + 1, 2 * counts.size())));
            }
            counts[tenths] += times;
            counted += times;
        }
    }
};

namespace {

// Six times of ten bits, with the low bit as a tag and three bits of count, fill the 64 bits
// exactly.
constexpr std::uint32_t PACKED_MOST = 6;
constexpr std::uint32_t PACKED_BITS = 10;

}  // namespace

std::uint16_t AnswerTimes::packed_time(std::uint32_t i) const {
    return static_cast<std::uint16_t>(word() >> (4 + PACKED_BITS * i) & (SHORT_TENTHS - 1));
}

void AnswerTimes::set_word(std::uint64_t word) {
    halves_[0] = static_cast<std::uint32_t>(word);
    halves_[1] = static_cast<std::uint32_t>(word >> 32);
}

// Valid only while the times are not packed, since the word is then an address. The object belongs
// to this AnswerTimes alone.
AnswerTimes::Apart& AnswerTimes::apart() const {
    return *reinterpret_cast<Apart*>(static_cast<std::uintptr_t>(word()));
}

// The packed times move apart.
AnswerTimes::Apart& AnswerTimes::set_apart() {
    static_assert(alignof(Apart) > 1, "the low bit of an address of Apart tells packed times from it");
    if (!packed()) {
        return apart();
    }
    // The word is replaced last, so if an allocation throws, the packed times are still whole.
    auto held = std::make_unique<Apart>();
    for (std::uint32_t i = 0; i < packed_count(); ++i) {
        held->listed.push_back(packed_time(i));
    }
    set_word(reinterpret_cast<std::uintptr_t>(held.release()));
    return apart();
}

// Calls on_times with a time and how often it occurs. Listed times may come up repeatedly, once
// for each entry; long times are left out.
template <typename OnTimes>
void AnswerTimes::for_each_short(OnTimes on_times) const {
    if (packed()) {
        for (std::uint32_t i = 0; i < packed_count(); ++i) {
            on_times(packed_time(i), 1);
        }
        return;
    }
    for (const std::uint16_t tenths : apart().listed) {
        on_times(tenths, 1);
    }
    const std::vector<std::uint32_t>& counts = apart().counts;
    for (std::uint32_t tenths = 0; tenths < counts.size(); ++tenths) {
        if (counts[tenths] > 0) {
            on_times(static_cast<std::uint16_t>(tenths), counts[tenths]);
        }
    }
}

AnswerTimes::AnswerTimes(const AnswerTimes& other) { add(other); }

// Without the self check, release() would drop the times before they were copied.
AnswerTimes& AnswerTimes::operator=(const AnswerTimes& other) {
    if (this != &other) {
        release();
        add(other);
    }
    return *this;
}

// The other is left empty, or both destructors would delete the same Apart.
AnswerTimes::AnswerTimes(AnswerTimes&& other) noexcept {
    set_word(other.word());
    other.set_word(NONE);
}

AnswerTimes& AnswerTimes::operator=(AnswerTimes&& other) noexcept {
    if (this != &other) {
        release();
        set_word(other.word());
        other.set_word(NONE);
    }
    return *this;
}

AnswerTimes::~AnswerTimes() { release(); }

void AnswerTimes::release() {
    if (!packed()) {
        delete &apart();
    }
    set_word(NONE);
}

void AnswerTimes::add_short(std::uint16_t tenths, std::uint32_t times) {
    for (; times > 0 && packed() && packed_count() < PACKED_MOST; --times) {
        const std::uint32_t count = packed_count();
        // Clears the count in bits 1 to 3 and writes it one higher, then sets the time in the next
        // free ten bits. A third time of 35 makes the count 3 and puts 35 at bit 24.
        set_word((word() & ~std::uint64_t{0xE}) | std::uint64_t{count + 1} << 1 |
                 std::uint64_t{tenths} << (4 + PACKED_BITS * count));
    }
    if (times > 0) {
        set_apart().add(tenths, times);
    }
}

// One long time moves the packed ones apart too, even where there was room for more.
void AnswerTimes::add(std::int64_t tenths) {
    if (tenths >= 0 && tenths < SHORT_TENTHS) {
        add_short(static_cast<std::uint16_t>(tenths), 1);
    } else {
        set_apart().long_times.push_back(tenths);
    }
}

// Counts are added count by count, as pieces of a large file bring many.
void AnswerTimes::add(const AnswerTimes& other) {
    if (other.packed()) {
        other.for_each_short([&](std::uint16_t tenths, std::uint32_t times) { add_short(tenths, times); });
        return;
    }
    const Apart& theirs = other.apart();
    Apart& mine = set_apart();
    if (!theirs.counts.empty() && !mine.counts.empty()) {
        if (mine.counts.size() < theirs.counts.size()) {
            mine.counts.resize(theirs.counts.size());
        }
        for (std::size_t tenths = 0; tenths < theirs.counts.size(); ++tenths) {
            mine.counts[tenths] += theirs.counts[tenths];
        }
        mine.counted += theirs.counted;
    } else {
        // At least one side is still a list, so each time goes through Apart::add, which may turn
        // this side to counts on the way.
        other.for_each_short([&](std::uint16_t tenths, std::uint32_t times) { mine.add(tenths, times); });
    }
    mine.long_times.insert(mine.long_times.end(), theirs.long_times.begin(), theirs.long_times.end());
}

std::int64_t AnswerTimes::count() const {
    if (packed()) {
        return packed_count();
    }
    const Apart& held = apart();
    return static_cast<std::int64_t>(held.listed.size() + held.counted + held.long_times.size());
}

void AnswerTimes::count_into(Counted& counted) const {
    for_each_short([&](std::uint16_t tenths, std::uint32_t times) { counted.short_counts[tenths] += times; });
    if (!packed()) {
        counted.long_times.insert(counted.long_times.end(), apart().long_times.begin(), apart().long_times.end());
    }
    counted.total += count();
}

// Every short time comes before every long one.
std::int64_t AnswerTimes::median_hundredths() const {
    const std::int64_t total = count();
    if (total == 0) {
        return 0;
    }
    if (packed()) {
        std::uint16_t times[PACKED_MOST];
        // Three bits of count could hold 7, so the bound keeps the index within the array.
        const std::uint32_t count = std::min(packed_count(), PACKED_MOST);
        for (std::uint32_t i = 0; i < count; ++i) {
            times[i] = packed_time(i);
        }
        std::sort(times, times + count);
        // The two middle times are the same one when the count is odd. Half their sum in tenths,
        // times ten, is the sum times five: 12, 15, 20 and 31 give (15 + 20) * 5 = 175 hundredths.
        return (times[(count - 1) / 2] + times[count / 2]) * 5;
    }
    const Apart& held = apart();
    std::vector<std::uint16_t> listed = held.listed;
    std::sort(listed.begin(), listed.end());
    std::vector<std::int64_t> long_times = held.long_times;
    std::sort(long_times.begin(), long_times.end());
    const auto short_count = static_cast<std::int64_t>(listed.size() + held.counted);
    const auto at = [&](std::int64_t index) -> std::int64_t {
        if (index >= short_count) {
            return long_times[static_cast<std::size_t>(index - short_count)];
        }
        if (held.counts.empty()) {
            return listed[static_cast<std::size_t>(index)];
        }
        // Needs no bound, as index is below the number counted. With two times of 3 and four of 5,
        // index 2 falls to 0 at 3 and below zero at 5, so the answer is 5.
        for (std::uint32_t tenths = 0;; ++tenths) {
            index -= held.counts[tenths];
            if (index < 0) {
                return tenths;
            }
        }
    };
    return (at((total - 1) / 2) + at(total / 2)) * 5;
}

std::int64_t AnswerTimes::Counted::median_hundredths() {
    if (total == 0) {
        return 0;
    }
    std::sort(long_times.begin(), long_times.end());
    const auto at = [&](std::int64_t index) -> std::int64_t {
        for (std::uint32_t tenths = 0; tenths < SHORT_TENTHS; ++tenths) {
            index -= static_cast<std::int64_t>(short_counts[tenths]);
            if (index < 0) {
                return tenths;
            }
        }
        // By now index has lost the number of short times, so it is a place among the long ones.
        return long_times[static_cast<std::size_t>(index)];
    };
    return (at((total - 1) / 2) + at(total / 2)) * 5;
}

void FactTally::add(bool was_right, bool sign_slip, std::int64_t tenths) {
    wrong += was_right ? 0 : 1;
    sign_slips += sign_slip ? 1 : 0;
    times.add(tenths);
}

// The times themselves are joined, as an exact median cannot be had from two medians.
void FactTally::merge(const FactTally& other) {
    wrong += other.wrong;
    sign_slips += other.sign_slips;
    times.add(other.times);
}

FactCounts counts_of(const FactTally& tally) {
    return {tally.asked(), tally.wrong, tally.sign_slips, tally.times.median_hundredths()};
}

void TallySum::add(const FactTally& tally) {
    counts_.asked += tally.asked();
    counts_.wrong += tally.wrong;
    counts_.sign_slips += tally.sign_slips;
    tally.times.count_into(times_);
}

// The median is found only here, over the times of all tallies added so far; more may be added and
// this called again.
FactCounts TallySum::counts() {
    counts_.median_hundredths = times_.median_hundredths();
    return counts_;
}
