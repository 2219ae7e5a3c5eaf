#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/answers_format.h"
#include "records/fact_history.h"

// One student's facts to review through a sitting, by the one rule of the fact history.
class StudentReview {
public:
    // The answers recorded under any of `spellings`, folded, are the student's.
    StudentReview(const std::vector<std::string>& spellings, std::int32_t fluent_tenths);

    // Adds the student's answers in `text`, an answers file, or its end where not `from_start`.
    void read_answers(std::string_view text, bool from_start);
    // Adds the answers of a test just taken.
    void learn(const AnswerLine* answers, std::int32_t count);

    // The facts to review: most often wrong first.
    std::vector<Fact> facts() const;

private:
    std::vector<std::string> keys_;
    FactHistory history_;
};
