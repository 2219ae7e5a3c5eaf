#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "records/answer_fact.h"
#include "records/answers_reader.h"

// Where an answer stands among a student's answers: by its test's start,
// then its number in the test, then where it was read.
struct AnswerOrder {
    std::int64_t start_seconds;
    std::uint64_t read_order;
    std::int32_t number;
};

bool comes_before(const AnswerOrder& a, const AnswerOrder& b);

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

// How many of a fact's last answers tell whether it is fluent.
constexpr std::size_t RECENT_ANSWERS = 3;

struct RecentAnswer {
    AnswerOrder order;
    std::int64_t tenths;
    bool was_right;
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
    // The last answer wrong or slower than the limit, and the first answers
    // right within it after that one: the third of them forgave the fact.
    // Exact where answers are read in time order, as the drill writes them.
    std::optional<AnswerOrder> last_not_fluent;
    std::array<AnswerOrder, RECENT_ANSWERS> fluent_after{};
    std::size_t fluent_after_count = 0;

    void add(const AnswerOrder& order, bool was_right, bool sign_slip, std::int64_t tenths, std::int64_t fluent_tenths);
    void merge(const FactTally& other);
    FactState state(std::int64_t fluent_tenths) const;
    // When the fact left the list of facts to review: the start of the test
    // of its third answer in a row right within the limit, after one that
    // was not; none where it never needed review or needs it still.
    std::optional<std::int64_t> forgiven_at() const;

private:
    void add_recent(const RecentAnswer& answer);
    void add_fluency(const AnswerOrder& order, bool fluent);
};
