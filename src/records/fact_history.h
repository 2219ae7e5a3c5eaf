#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "records/answer_fact.h"

// What each student's recent answers say of each fact, for the drill's review and the report alike.

// The most of an answers file read for it, from its end.
constexpr std::size_t REVIEW_READ_LIMIT = 8 * 1024 * 1024;
// Of an answers file `length` bytes long, the offset past which its lines are read; -1 for all.
std::int64_t review_lines_begin_after(std::int64_t length);

// The most facts of one student kept; the first ones answered are kept.
constexpr std::size_t REVIEW_FACTS_LIMIT = 4096;
// How many of a fact's last answers tell whether it is fluent.
constexpr std::size_t RECENT_ANSWERS = 3;

// One answer, as far as the history needs it.
struct HistoryAnswer {
    Fact fact;
    bool was_right;
    std::int64_t tenths;
    std::int64_t start_seconds;  // of its test
};

// Where a fact stands by its last answers: one wrong, all right but one slow, or all fluent.
enum class FactState { missed, slow, fluent };

struct FactStanding {
    Fact fact{'*', 0, 0};
    std::int64_t wrong = 0;
    // The last answers, oldest first: right, and right within the limit.
    std::array<bool, RECENT_ANSWERS> right{};
    std::array<bool, RECENT_ANSWERS> fluent{};
    std::size_t recent = 0;
    // After the last answer that was not fluent, how many were; the third forgave the fact.
    bool ever_not_fluent = false;
    std::size_t fluent_since = 0;
    std::optional<std::int64_t> forgiven_at;

    FactState state() const;
};

// The standing of every student's facts, their answers added so that the last ones come last.
class FactHistory {
public:
    explicit FactHistory(std::int64_t fluent_tenths) : fluent_tenths_(fluent_tenths) {}

    // `student` is the key the student is known by, the same for each answer.
    void add(const std::string& student, const HistoryAnswer& answer);

    // The facts to review, most often wrong first, then by fact.
    std::vector<Fact> review_list(const std::string& student) const;
    // The student's facts in the order first answered; none for a student without answers.
    const std::vector<FactStanding>* facts_of(const std::string& student) const;

private:
    struct StudentFacts {
        std::vector<FactStanding> facts;
        std::unordered_map<Fact, std::size_t, FactHash> index;
    };

    std::int64_t fluent_tenths_;
    std::unordered_map<std::string, StudentFacts> students_;
};
