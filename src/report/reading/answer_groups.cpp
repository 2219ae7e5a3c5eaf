#include "report/reading/answer_groups.h"

#include <utility>

namespace {

// A test has 20 problems unless its settings said otherwise.
constexpr std::size_t LINES_OF_A_USUAL_TEST = 20;

AnswerLine line_of(const AnswerRecord& answer) {
    return {answer.number,
            answer.left,
            answer.operation,
            answer.right,
            answer.answer,
            answer.given.has_value(),
            answer.given.value_or(0),
            answer.was_right,
            answer.tenths,
            answer.for_review};
}

}  // namespace

HeldAnswers::HeldAnswers(const AnswerRecord& first) {
    lines_.reserve(LINES_OF_A_USUAL_TEST);
    offsets_.reserve(LINES_OF_A_USUAL_TEST);
    begin(first);
}

void HeldAnswers::begin(const AnswerRecord& first) {
    lines_.clear();
    offsets_.clear();
    identity_.begin(first);
    cut_ = false;
}

void HeldAnswers::add(const AnswerRecord& answer, std::int64_t offset) {
    lines_.push_back(line_of(answer));
    offsets_.push_back(offset);
}

// Only a check for copies asks, so a file read alone pays nothing for it.
Fingerprint HeldAnswers::print() const {
    return AnswersGroup::print_of(identity_.test(), lines_.data(), lines_.size());
}

// The name and start are kept once, by the test's identity, so that
// answers waiting their turn take little room.
AnswerRecord HeldAnswers::test_record() const {
    AnswerRecord record;
    record.student_name = identity_.name();
    record.start_time = identity_.start();
    return record;
}

void HeldAnswers::fill_line(std::size_t line, AnswerRecord& record) const {
    const AnswerLine& kept = lines_[line];
    record.number = kept.number;
    record.left = kept.left;
    record.operation = kept.operation;
    record.right = kept.right;
    record.answer = kept.answer;
    record.given = kept.has_given ? std::optional<std::int32_t>(kept.given) : std::nullopt;
    record.was_right = kept.was_right;
    record.tenths = kept.tenths;
    record.for_review = kept.for_review;
}

// How many of the first lines a file other than `file` held before,
// counted in `repeats` by that file; the others are read first here.
std::size_t HeldAnswers::lines_read_before(const RecordsSeen& seen, const Fingerprint& print, std::size_t file,
                                           std::map<std::size_t, std::int64_t>& repeats) const {
    if (const std::optional<std::size_t> first = seen.file_with(print, true); first && *first != file) {
        repeats[*first] += static_cast<std::int64_t>(lines_.size());
        return lines_.size();
    }
    const std::optional<RecordsSeen::CutLines> cut = seen.cut_lines_of(identity_.test(), lines_, file);
    if (!cut) {
        return 0;
    }
    repeats[cut->file] += static_cast<std::int64_t>(cut->lines);
    return cut->lines;
}

// A test's lines are held in the room of the test before the last, so
// that a file of many tests asks for little memory.
HeldAnswers* AnswerGrouper::take(const AnswerRecord& answer, std::int64_t offset) {
    HeldAnswers* ended = nullptr;
    if (!is_reading_ || !held_[reading_]->identity().holds(answer)) {
        ended = is_reading_ ? &*held_[reading_] : nullptr;
        reading_ = 1 - reading_;
        if (held_[reading_]) {
            held_[reading_]->begin(answer);
        } else {
            held_[reading_].emplace(answer);
        }
        is_reading_ = true;
    }
    held_[reading_]->add(answer, offset);
    return ended;
}

// The test being read at the end of what was parsed; cut where the
// file ended within a line.
HeldAnswers* AnswerGrouper::finish(bool cut) {
    if (!is_reading_) {
        return nullptr;
    }
    is_reading_ = false;
    if (cut) {
        held_[reading_]->mark_cut();
    }
    return &*held_[reading_];
}
