#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/answer_fact.h"
#include "records/answers_reader.h"

// A wrong answer of the right magnitude.
bool is_sign_slip(const AnswerRecord& answer);

// The times of a fact's answers, in tenths of a second, for an exact median, in the least room.
class AnswerTimes {
public:
    AnswerTimes() = default;
    AnswerTimes(const AnswerTimes& other);
    AnswerTimes& operator=(const AnswerTimes& other);
    AnswerTimes(AnswerTimes&& other) noexcept;
    AnswerTimes& operator=(AnswerTimes&& other) noexcept;
    ~AnswerTimes();

    void add(std::int64_t tenths);
    void add(const AnswerTimes& other);
    std::int64_t count() const;
    // In hundredths of a second, the mean of the middle two of an even count; 0 when empty.
    std::int64_t median_hundredths() const;

    // The times of several counted by tenths below SHORT_TENTHS, and the longer times as they are.
    static constexpr std::uint32_t SHORT_TENTHS = 1024;
    struct Counted {
        std::vector<std::uint64_t> short_counts = std::vector<std::uint64_t>(SHORT_TENTHS);
        std::vector<std::int64_t> long_times;
        std::int64_t total = 0;
        std::int64_t median_hundredths();
    };
    void count_into(Counted& counted) const;

private:
    struct Apart;

    std::uint64_t word() const { return std::uint64_t{halves_[1]} << 32 | halves_[0]; }
    void set_word(std::uint64_t word);
    bool packed() const { return (halves_[0] & 1) != 0; }
    std::uint32_t packed_count() const { return halves_[0] >> 1 & 7; }
    std::uint16_t packed_time(std::uint32_t i) const;
    Apart& apart() const;
    Apart& set_apart();
    template <typename OnTimes>
    void for_each_short(OnTimes on_times) const;
    void add_short(std::uint16_t tenths, std::uint32_t times);
    void release();

    // Up to six short times packed with their count, the low bit set; else the address of Apart.
    static constexpr std::uint32_t NONE = 1;
    std::uint32_t halves_[2] = {NONE, 0};
};

// One student's answers to one fact, or the class's, over every answer read.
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
