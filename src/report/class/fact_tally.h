#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "records/answer_fact.h"
#include "records/answers_reader.h"

// A wrong answer of the right magnitude.
bool is_sign_slip(const AnswerRecord& answer);

// The times of a fact's answers, in tenths of a second, for an exact
// median, in the least room: the first few within the object itself, so
// that a fact answered once costs nothing more; more of them two bytes each;
// and where they are many, counted by their value. A time from 102.4
// seconds on, which few answers take, is kept apart as it is.
class AnswerTimes {
public:
    AnswerTimes() : within_{} {}
    AnswerTimes(const AnswerTimes& other);
    AnswerTimes& operator=(const AnswerTimes& other);
    AnswerTimes(AnswerTimes&& other) noexcept;
    AnswerTimes& operator=(AnswerTimes&& other) noexcept;
    ~AnswerTimes();

    void add(std::int64_t tenths);
    void add(const AnswerTimes& other);
    std::int64_t count() const;
    // In hundredths of a second, the mean of the middle two of an even
    // count; 0 when empty.
    std::int64_t median_hundredths() const;

    // Counts of the times of several, by tenths below SHORT_TENTHS, and the
    // longer times, whose median is then found.
    static constexpr std::uint32_t SHORT_TENTHS = 1024;
    struct Counted {
        std::vector<std::uint64_t> short_counts = std::vector<std::uint64_t>(SHORT_TENTHS);
        std::vector<std::int64_t> long_times;
        std::int64_t total = 0;
        std::int64_t median_hundredths();
    };
    void count_into(Counted& counted) const;

private:
    static constexpr std::uint32_t WITHIN = 4;
    // In capacity_, where the times are counted by value.
    static constexpr std::uint32_t COUNTED = 0x80000000U;

    bool counted() const { return (capacity_ & COUNTED) != 0; }
    std::uint32_t slots() const { return capacity_ & ~COUNTED; }
    bool on_heap() const { return counted() || slots() > WITHIN; }
    const std::uint16_t* listed() const { return on_heap() ? list_ : within_; }
    void add_short(std::uint16_t tenths, std::uint32_t times);
    void list(std::uint16_t tenths);
    void count(std::uint16_t tenths, std::uint32_t times);
    void release();

    std::uint32_t size_ = 0;           // of the short times
    std::uint32_t capacity_ = WITHIN;  // of the list, or of the counts
    union {
        std::uint16_t within_[WITHIN];
        std::uint16_t* list_;
        std::uint32_t* counts_;
    };
    std::unique_ptr<std::vector<std::int64_t>> long_times_;
};

// One student's answers to one fact, or the class's, over every answer
// read; where the fact stands now is the history's.
struct FactTally {
    std::uint32_t wrong = 0;
    std::uint32_t sign_slips = 0;
    AnswerTimes times;

    std::int64_t asked() const { return times.count(); }
    void add(bool was_right, bool sign_slip, std::int64_t tenths);
    void merge(const FactTally& other);
};

// What the answers to a fact add up to, or to every fact of an operation.
struct FactCounts {
    std::int64_t asked = 0;
    std::int64_t wrong = 0;
    std::int64_t sign_slips = 0;
    std::int64_t median_hundredths = 0;
};

// Tallies added up as they come, their median found among all their times.
class TallySum {
public:
    void add(const FactTally& tally);
    FactCounts counts();

private:
    FactCounts counts_;
    AnswerTimes::Counted times_;
};

FactCounts counts_of(const FactTally& tally);
