/*
 * Keeps tallies of wrong answers, sign slips and times, and finds exact medians from them. Times
 * from 0 to 1023 tenths start in the object's own four places, move to a heap list that doubles
 * when full, and turn into counts by value when that takes less room; capacity_ tells which of the
 * three the union holds. Other times go to long_times_. For a median over several tallies,
 * count_into() pools their times in a Counted, as TallySum does.
 */
#include "report/class/fact_tally.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A list of this many times, or more, is counted by value once that takes
// less room.
constexpr std::uint32_t SHORTEST_COUNTED = 64;

}  // namespace

bool is_sign_slip(const AnswerRecord& answer) {
    // Widening first keeps the negation from overflowing; -12 given where 12 is right counts as a
    // slip.
    return !answer.was_right && answer.given &&
           static_cast<std::int64_t>(*answer.given) == -std::int64_t{answer.answer};
}

AnswerTimes::AnswerTimes(const AnswerTimes& other) : within_{} { *this = other; }

AnswerTimes& AnswerTimes::operator=(const AnswerTimes& other) {
    if (this != &other) {
        release();
        // Adding to the emptied object chooses the layout afresh, so a copy need not have the
        // capacity of its source.
        add(other);
    }
    return *this;
}

AnswerTimes::AnswerTimes(AnswerTimes&& other) noexcept : within_{} { *this = std::move(other); }

AnswerTimes& AnswerTimes::operator=(AnswerTimes&& other) noexcept {
    if (this == &other) {
        return *this;
    }
    release();
    size_ = other.size_;
    capacity_ = other.capacity_;
    if (other.on_heap()) {
        list_ = other.list_;
    } else {
        std::copy(other.within_, other.within_ + WITHIN, within_);
    }
    long_times_ = std::move(other.long_times_);
    // The heap array now has its new owner; emptying the other keeps its destructor from deleting
    // the array a second time.
    other.size_ = 0;
    other.capacity_ = WITHIN;
    return *this;
}

AnswerTimes::~AnswerTimes() { release(); }

void AnswerTimes::release() {
    if (counted()) {
        delete[] counts_;
    } else if (on_heap()) {
        delete[] list_;
    }
    size_ = 0;
    capacity_ = WITHIN;
    long_times_.reset();
}

void AnswerTimes::count(std::uint16_t tenths, std::uint32_t times) {
    if (tenths >= slots()) {
        // At least doubles, up to 1024 counts: with 40 slots, 50 tenths gives 80 and 100 tenths
        // gives 101. Since tenths is below 1024, its slot is there afterwards.
        const std::uint32_t grown =
            std::min<std::uint32_t>(SHORT_TENTHS, std::max<std::uint32_t>(tenths + 1, 2 * slots()));
        std::uint32_t* counts = new std::uint32_t[grown]();
        std::copy(counts_, counts_ + slots(), counts);
        delete[] counts_;
        counts_ = counts;
        capacity_ = grown | COUNTED;
    }
    counts_[tenths] += times;
    size_ += times;
}

// A full list grows, or is counted by value where its longest time takes
// fewer counts than half its times.
void AnswerTimes::list(std::uint16_t tenths) {
    if (size_ == slots()) {
        const std::uint16_t* times = listed();
        const std::uint32_t longest = std::max(tenths, *std::max_element(times, times + size_));
        // A count takes four bytes and a listed time two: 64 times with a longest of 30 need 31
        // counts, 124 bytes instead of 128. From 64 times on the list is on the heap, so list_ can
        // be deleted below.
        if (size_ >= SHORTEST_COUNTED && 2 * (longest + 1) <= size_) {
            std::uint32_t* counts = new std::uint32_t[longest + 1]();
            for (std::uint32_t i = 0; i < size_; ++i) {
                ++counts[times[i]];
            }
            delete[] list_;
            counts_ = counts;
            capacity_ = (longest + 1) | COUNTED;
            ++counts_[tenths];
            ++size_;
            return;
        }
        std::uint16_t* grown = new std::uint16_t[2 * slots()];
        std::copy(times, times + size_, grown);
        if (on_heap()) {
            delete[] list_;
        }
        // The pointer shares its storage with within_, so the times have to be copied out before
        // it is set.
        list_ = grown;
        capacity_ = 2 * capacity_;
    }
    (on_heap() ? list_ : within_)[size_++] = tenths;
}

// A list may come to be counted by value while it takes the times.
void AnswerTimes::add_short(std::uint16_t tenths, std::uint32_t times) {
    for (; times > 0 && !counted(); --times) {
        list(tenths);
    }
    // Once the times are counted by value, the remaining equal ones go in as one addition.
    if (times > 0) {
        count(tenths, times);
    }
}

void AnswerTimes::add(std::int64_t tenths) {
    if (tenths >= 0 && tenths < SHORT_TENTHS) {
        add_short(static_cast<std::uint16_t>(tenths), 1);
        return;
    }
    if (!long_times_) {
        long_times_ = std::make_unique<std::vector<std::int64_t>>();
    }
    long_times_->push_back(tenths);
}

void AnswerTimes::add(const AnswerTimes& other) {
    if (other.counted()) {
        for (std::uint32_t tenths = 0; tenths < other.slots(); ++tenths) {
            if (other.counts_[tenths] > 0) {
                add_short(static_cast<std::uint16_t>(tenths), other.counts_[tenths]);
            }
        }
    } else {
        for (std::uint32_t i = 0; i < other.size_; ++i) {
            add_short(other.listed()[i], 1);
        }
    }
    if (other.long_times_) {
        for (const std::int64_t tenths : *other.long_times_) {
            add(tenths);
        }
    }
}

std::int64_t AnswerTimes::count() const {
    return static_cast<std::int64_t>(size_) + (long_times_ ? static_cast<std::int64_t>(long_times_->size()) : 0);
}

void AnswerTimes::count_into(Counted& counted) const {
    if (this->counted()) {
        for (std::uint32_t tenths = 0; tenths < slots(); ++tenths) {
            counted.short_counts[tenths] += counts_[tenths];
        }
    } else {
        for (std::uint32_t i = 0; i < size_; ++i) {
            ++counted.short_counts[listed()[i]];
        }
    }
    if (long_times_) {
        counted.long_times.insert(counted.long_times.end(), long_times_->begin(), long_times_->end());
    }
    counted.total += count();
}

// Every short time comes before every long one.
std::int64_t AnswerTimes::median_hundredths() const {
    const std::int64_t total = count();
    if (total == 0) {
        return 0;
    }
    // Copies are sorted, since a const object keeps its times in the order they came.
    std::vector<std::int64_t> long_times = long_times_ ? *long_times_ : std::vector<std::int64_t>();
    std::sort(long_times.begin(), long_times.end());
    std::vector<std::uint16_t> short_times;
    if (!counted()) {
        short_times.assign(listed(), listed() + size_);
        std::sort(short_times.begin(), short_times.end());
    }
    const auto at = [&](std::int64_t index) -> std::int64_t {
        if (index >= static_cast<std::int64_t>(size_)) {
            return long_times[static_cast<std::size_t>(index - size_)];
        }
        if (!counted()) {
            return short_times[static_cast<std::size_t>(index)];
        }
        // Needs no bound: index is below size_, which is the sum of the counts.
        for (std::uint32_t tenths = 0;; ++tenths) {
            index -= counts_[tenths];
            if (index < 0) {
                return tenths;
            }
        }
    };
    // Both indices are the same for an odd count. Tenths 12 and 15 give 27 * 5 = 135 hundredths;
    // 12, 15 and 20 take 15 twice, for 150.
    return (at((total - 1) / 2) + at(total / 2)) * 5;
}

std::int64_t AnswerTimes::Counted::median_hundredths() {
    if (total == 0) {
        return 0;
    }
    // Sorted at each call, so tallies may still be added between two calls.
    std::sort(long_times.begin(), long_times.end());
    const auto at = [&](std::int64_t index) -> std::int64_t {
        for (std::uint32_t tenths = 0; tenths < SHORT_TENTHS; ++tenths) {
            index -= static_cast<std::int64_t>(short_counts[tenths]);
            if (index < 0) {
                return tenths;
            }
        }
        return long_times[static_cast<std::size_t>(index)];
    };
    return (at((total - 1) / 2) + at(total / 2)) * 5;
}

void FactTally::add(bool was_right, bool sign_slip, std::int64_t tenths) {
    wrong += was_right ? 0 : 1;
    sign_slips += sign_slip ? 1 : 0;
    times.add(tenths);
}

void FactTally::merge(const FactTally& other) {
    wrong += other.wrong;
    sign_slips += other.sign_slips;
    times.add(other.times);
}

FactCounts counts_of(const FactTally& tally) {
    return {tally.asked(), tally.wrong, tally.sign_slips, tally.times.median_hundredths()};
}

// Medians can't be added up, so the times themselves are pooled and the median waits for counts().
void TallySum::add(const FactTally& tally) {
    counts_.asked += tally.asked();
    counts_.wrong += tally.wrong;
    counts_.sign_slips += tally.sign_slips;
    tally.times.count_into(times_);
}

FactCounts TallySum::counts() {
    counts_.median_hundredths = times_.median_hundredths();
    return counts_;
}
