#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/answers_format.h"
#include "records/fact_history.h"

// One student's facts to review through a sitting: read from the answers
// file once the name is given, then learnt from each test taken, by one
// rule.
class StudentReview {
public:
    // The answers recorded under any of `spellings`, named alike whatever the
    // case, the blanks and the composition of letters, are the student's.
    StudentReview(const std::vector<std::string>& spellings, std::int32_t fluent_tenths);

    // Adds the student's answers in `text`, an answers file, or its end where
    // not `from_start`, whose first line is then passed over as one the cut
    // may have begun within; a last line without its line feed, and lines
    // that are not answers, are passed over too.
    void read_answers(std::string_view text, bool from_start);
    // Adds the answers of a test just taken.
    void learn(const AnswerLine* answers, std::int32_t count);

    // The facts that one of the last three answers got wrong or answered
    // slower than the fluency limit: most often wrong first.
    std::vector<Fact> facts() const;

private:
    std::vector<std::string> keys_;
    FactHistory history_;
};
