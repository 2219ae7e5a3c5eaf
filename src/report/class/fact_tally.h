#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "records/answer_fact.h"
#include "records/answers_reader.h"

// A wrong answer of the right magnitude.
bool is_sign_slip(const AnswerRecord& answer);

// Answer times to a tenth of a second, for an exact median. Times added one
// by one are kept as they are, which costs least for the few answers of a
// piece of a file; times merged are counted by their value, in memory that
// grows with the longest time rather than with the answers.
class TimeCounts {
public:
    TimeCounts() = default;
    TimeCounts(const TimeCounts& other);
    TimeCounts& operator=(const TimeCounts& other);
    TimeCounts(TimeCounts&&) = default;
    TimeCounts& operator=(TimeCounts&&) = default;
    ~TimeCounts() = default;

    void add(std::int64_t tenths) { kept_.push_back(tenths); }
    void add(const TimeCounts& other);
    // The median in hundredths of a second (the mean of the middle two of an
    // even count); 0 when empty.
    std::int64_t median_hundredths() const;

private:
    struct Counted {
        std::int64_t total = 0;
        std::vector<std::uint32_t> short_times;  // counts by tenths, below SHORT_TENTHS
        std::map<std::int64_t, std::int64_t> long_times;
    };

    Counted& counted();
    void count(std::int64_t tenths, std::int64_t times);
    std::int64_t time_at(std::int64_t index) const;

    std::vector<std::int64_t> kept_;
    // Apart, so that the times of a piece of a file take little room.
    std::unique_ptr<Counted> counted_;
};

// One student's answers to one fact, or the class's, over every answer
// read; where the fact stands now is the history's.
struct FactTally {
    std::int64_t asked = 0;
    std::int64_t wrong = 0;
    std::int64_t sign_slips = 0;
    TimeCounts times;

    void add(bool was_right, bool sign_slip, std::int64_t tenths);
    void merge(const FactTally& other);
};
