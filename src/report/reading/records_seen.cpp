#include "report/reading/records_seen.h"

std::optional<std::size_t> RecordsSeen::file_with(const Fingerprint& print) const {
    const auto found = files_.find(print);
    return found != files_.end() ? std::optional<std::size_t>(found->second) : std::nullopt;
}

void RecordsSeen::keep(const Fingerprint& print, std::size_t file) { files_.try_emplace(print, file); }

void RecordsSeen::keep_cut(const AnswersGroup& group, std::size_t file) {
    cut_.push_back({group.test(), group.print(), group.lines(), file});
}

std::optional<RecordsSeen::CutLines> RecordsSeen::cut_lines_of(const Fingerprint& test,
                                                               const std::vector<AnswerLine>& group,
                                                               std::size_t file) const {
    for (const CutGroup& cut : cut_) {
        if (cut.file == file || cut.test != test || cut.lines > group.size()) {
            continue;
        }
        if (AnswersGroup::print_of(cut.test, group.data(), cut.lines) == cut.print) {
            return CutLines{cut.lines, cut.file};
        }
    }
    return std::nullopt;
}

void RecordsSeen::clear() {
    files_.clear();
    cut_.clear();
}
