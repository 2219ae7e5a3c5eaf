#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "records/answers_reader.h"

// A fact: the magnitudes of a product's factors, smaller first, or of a
// quotient's dividend and divisor. -7 * 8, 8 * 7 and 7 * -8 are one fact.
struct Fact {
    char operation;  // '*' or '/'
    std::uint32_t left;
    std::uint32_t right;

    bool operator==(const Fact& other) const {
        return operation == other.operation && left == other.left && right == other.right;
    }
};

struct FactHash {
    std::size_t operator()(const Fact& fact) const;
};

Fact fact_of(const AnswerRecord& answer);

// Multiplication first, then by the numbers.
bool comes_before(const Fact& a, const Fact& b);

// 7 * 8, 56 / 8.
std::string fact_text(const Fact& fact);

// Where an answer stands among a student's answers: by its test's start,
// then its number in the test, then where it was read.
struct AnswerOrder {
    std::int64_t start_seconds;
    std::int32_t number;
    std::uint64_t read_order;
};

bool comes_before(const AnswerOrder& a, const AnswerOrder& b);

// A wrong answer of the right magnitude.
bool is_sign_slip(const AnswerRecord& answer);

// Counts of answer times to a tenth of a second, for an exact median in
// memory that grows with the longest time rather than with the answers.
class TimeCounts {
public:
    void add(std::int64_t tenths, std::int64_t count = 1);
    void add(const TimeCounts& other);
    // The median in hundredths of a second (the mean of the middle two of an
    // even count); 0 when empty.
    std::int64_t median_hundredths() const;

private:
    std::int64_t time_at(std::int64_t index) const;

    std::int64_t total_ = 0;
    std::vector<std::uint32_t> short_times_;  // counts by tenths, below SHORT_TENTHS
    std::map<std::int64_t, std::int64_t> long_times_;
};

// How many of a fact's last answers tell whether it is fluent.
constexpr std::size_t RECENT_ANSWERS = 3;

struct RecentAnswer {
    AnswerOrder order;
    bool was_right;
    std::int64_t tenths;
};

// Where a fact stands for a student: a wrong answer among its recent ones,
// or right in all of them but not always within the fluency limit, or right
// within it every time.
enum class FactState { missed, slow, fluent };

// One student's answers to one fact, or the class's.
struct FactTally {
    std::int64_t asked = 0;
    std::int64_t wrong = 0;
    std::int64_t sign_slips = 0;
    TimeCounts times;
    std::array<RecentAnswer, RECENT_ANSWERS> recent{};  // oldest first
    std::size_t recent_count = 0;

    void add(const AnswerOrder& order, bool was_right, bool sign_slip, std::int64_t tenths);
    void merge(const FactTally& other);
    FactState state(std::int64_t fluent_tenths) const;

private:
    void add_recent(const RecentAnswer& answer);
};
