#include "drill/review_list.h"

#include <string>

#include "records/answers_parser.h"
#include "records/name_folding.h"

namespace {

// Adds the typed name's answers to a history, asking whether a recorded
// name is the typed one once for each run of lines with the same name, as a
// test's lines come together.
class StudentAnswers : public AnswersSink {
public:
    StudentAnswers(std::string_view typed, FactHistory& history) : history_(history) { fold_name(typed, typed_); }

    void take_answer(const AnswerRecord& answer, const TextPlace&) override {
        if (answer.student_name != last_recorded_) {
            last_recorded_ = answer.student_name;
            fold_name(answer.student_name, folded_);
            last_matched_ = folded_ == typed_;
        }
        if (last_matched_) {
            history_.add(typed_, {fact_of(answer), answer.was_right, answer.tenths, 0});
        }
    }

    void take_skipped_line(const TextPlace&, const char*) override {}

    const std::string& key() const { return typed_; }

private:
    FactHistory& history_;
    std::string typed_;
    std::string folded_;
    std::string last_recorded_;
    bool last_matched_ = false;
};

}  // namespace

std::vector<Fact> review_list(std::string_view text, bool from_start, std::string_view typed,
                              std::int32_t fluent_tenths) {
    FactHistory history(fluent_tenths);
    StudentAnswers answers(typed, history);
    std::int64_t first = 0;
    if (!from_start) {
        const std::size_t first_end = text.find('\n');
        first = first_end == std::string_view::npos ? static_cast<std::int64_t>(text.size())
                                                    : static_cast<std::int64_t>(first_end) + 1;
        text.remove_prefix(static_cast<std::size_t>(first));
    }
    // Read from within the file, the text begins at least this far into it,
    // past where a byte-order mark could be.
    AnswersParser parser(answers, from_start ? 0 : first + 1);
    parser.feed(text.data(), text.size());
    parser.finish(true);
    return history.review_list(answers.key());
}
