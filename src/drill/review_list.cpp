#include "drill/review_list.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "records/answers_reader.h"
#include "records/name_folding.h"
#include "records/text_encoding.h"

namespace {

struct FactAnswers {
    Fact fact;
    std::int64_t wrong = 0;
    // The last three answers, whether each was right within the limit.
    bool fluent[3] = {};
    std::int32_t answered = 0;

    void add(bool was_fluent, bool was_wrong) {
        fluent[answered % 3] = was_fluent;
        ++answered;
        wrong += was_wrong ? 1 : 0;
    }
    bool to_review() const {
        const std::int32_t kept = std::min(answered, 3);
        return std::count(fluent, fluent + kept, true) < kept;
    }
};

// Whether a recorded name is the typed one, asked once for each run of
// lines with the same name, as a test's lines come together.
class NameMatcher {
public:
    explicit NameMatcher(std::string_view typed) { fold_name(typed, typed_); }

    bool matches(const std::string& recorded) {
        if (recorded != last_recorded_) {
            last_recorded_ = recorded;
            fold_name(recorded, folded_);
            last_matched_ = folded_ == typed_;
        }
        return last_matched_;
    }

private:
    std::string typed_;
    std::string folded_;
    std::string last_recorded_;
    bool last_matched_ = false;
};

}  // namespace

std::vector<Fact> review_list(std::string_view text, bool from_start, std::string_view typed,
                              std::int32_t fluent_tenths) {
    NameMatcher name(typed);
    std::unordered_map<Fact, FactAnswers, FactHash> facts;
    AnswerRecord answer;
    // Read from within the file, the first line may be the end of one cut;
    // a line without its line feed is one still being written.
    if (from_start) {
        text = without_byte_order_mark(text);
    }
    const std::size_t first_end = text.find('\n');
    std::size_t at = from_start ? 0 : first_end == std::string_view::npos ? text.size() : first_end + 1;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            break;
        }
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (read_answer_line(line, answer) != nullptr || !name.matches(answer.student_name)) {
            continue;
        }
        const Fact fact = fact_of(answer);
        auto found = facts.find(fact);
        if (found == facts.end()) {
            if (facts.size() == REVIEW_FACTS_LIMIT) {
                continue;
            }
            found = facts.emplace(fact, FactAnswers{fact}).first;
        }
        found->second.add(answer.was_right && answer.tenths <= fluent_tenths, !answer.was_right);
    }
    std::vector<const FactAnswers*> listed;
    for (const auto& entry : facts) {
        if (entry.second.to_review()) {
            listed.push_back(&entry.second);
        }
    }
    std::sort(listed.begin(), listed.end(), [](const FactAnswers* a, const FactAnswers* b) {
        if (a->wrong != b->wrong) {
            return a->wrong > b->wrong;
        }
        return comes_before(a->fact, b->fact);
    });
    std::vector<Fact> list;
    for (const FactAnswers* entry : listed) {
        list.push_back(entry->fact);
    }
    return list;
}
