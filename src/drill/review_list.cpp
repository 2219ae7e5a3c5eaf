#include "drill/review_list.h"

#include <algorithm>

#include "records/answers_parser.h"
#include "records/name_folding.h"

namespace {

// The one student the history holds.
const std::string STUDENT;

// Adds the student's answers to a history. Whether a recorded name is the
// student's is asked before the rest of its line is read, and once for each
// run of lines with the same name, as a test's lines come together.
class StudentAnswers : public AnswersSink, public AnswerNameFilter {
public:
    StudentAnswers(const std::vector<std::string>& keys, FactHistory& history) : keys_(keys), history_(history) {}

    bool wants(const std::string& name) override {
        if (name != last_recorded_) {
            last_recorded_ = name;
            fold_name(name, folded_);
            last_matched_ = std::find(keys_.begin(), keys_.end(), folded_) != keys_.end();
        }
        return last_matched_;
    }

    void take_answer(const AnswerRecord& answer, const TextPlace&) override {
        history_.add(STUDENT, {fact_of(answer), answer.was_right, answer.tenths, 0});
    }

    void take_skipped_line(const TextPlace&, const char*) override {}

private:
    const std::vector<std::string>& keys_;
    FactHistory& history_;
    std::string folded_;
    std::string last_recorded_;
    bool last_matched_ = false;
};

}  // namespace

// The answers recorded under any of `spellings`, named alike whatever the
// case, the blanks and the composition of letters, are the student's.
StudentReview::StudentReview(const std::vector<std::string>& spellings, std::int32_t fluent_tenths)
    : history_(fluent_tenths) {
    for (const std::string& spelling : spellings) {
        keys_.emplace_back();
        fold_name(spelling, keys_.back());
    }
}

// Adds the student's answers in `text`, an answers file, or its end where
// not `from_start`, whose first line is then passed over as one the cut
// may have begun within; a last line without its line feed, and lines
// that are not answers, are passed over too.
void StudentReview::read_answers(std::string_view text, bool from_start) {
    StudentAnswers answers(keys_, history_);
    std::int64_t first = 0;
    if (!from_start) {
        const std::size_t first_end = text.find('\n');
        first = first_end == std::string_view::npos ? static_cast<std::int64_t>(text.size())
                                                    : static_cast<std::int64_t>(first_end) + 1;
        text.remove_prefix(static_cast<std::size_t>(first));
    }
    // Read from within the file, the text begins at least this far into it,
    // past where a byte-order mark could be.
    AnswersParser parser(answers, from_start ? 0 : first + 1, &answers);
    parser.feed(text.data(), text.size());
    parser.finish(true);
}

void StudentReview::learn(const AnswerLine* answers, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        const AnswerLine& answer = answers[i];
        history_.add(STUDENT,
                     {fact_of(answer.operation, answer.left, answer.right), answer.was_right, answer.tenths, 0});
    }
}

// The facts that one of the last three answers got wrong or answered
// slower than the fluency limit: most often wrong first.
std::vector<Fact> StudentReview::facts() const { return history_.review_list(STUDENT); }
