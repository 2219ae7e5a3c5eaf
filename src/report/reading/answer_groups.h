#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "records/answers_format.h"
#include "records/answers_reader.h"
#include "records/record_identity.h"
#include "report/reading/records_seen.h"

// A test's answers as read from a file, held until the test's lines end.
class HeldAnswers {
public:
    explicit HeldAnswers(const AnswerRecord& first);

    // Holds another test's answers from `first` on, in the room the last one took.
    void begin(const AnswerRecord& first);

    void add(const AnswerRecord& answer, std::int64_t offset);
    std::size_t size() const { return lines_.size(); }
    // A record of the test, its name and start, into which fill_line() puts each line in turn.
    AnswerRecord test_record() const;
    void fill_line(std::size_t line, AnswerRecord& record) const;
    std::int64_t offset(std::size_t line) const { return offsets_[line]; }
    const AnswersGroup& identity() const { return identity_; }
    // The print of the test's name, start and lines, by which a copy is known; made when asked for.
    Fingerprint print() const;
    bool cut() const { return cut_; }
    void mark_cut() { cut_ = true; }
    // What a later group may hold again where these answers were cut short.
    RecordsSeen::Cut cut_kept(const Fingerprint& print) const { return {identity_.test(), print, lines_.size()}; }

    // Of the answers of `print`, how many first lines another file held before; the rest are read here first.
    std::size_t lines_read_before(const RecordsSeen& seen, const Fingerprint& print, std::size_t file,
                                  std::map<std::size_t, std::int64_t>& repeats) const;

private:
    std::vector<AnswerLine> lines_;
    std::vector<std::int64_t> offsets_;
    AnswersGroup identity_;
    bool cut_ = false;
};

// Sorts the answers of a file, as it is parsed, into tests, each held until the grouper is next called.
class AnswerGrouper {
public:
    // The test that this answer ends, where it begins another.
    HeldAnswers* take(const AnswerRecord& answer, std::int64_t offset);
    // The test being read at the end of what was parsed; cut where the file ended within a line.
    HeldAnswers* finish(bool cut);

private:
    // The test being read, and the one ended last, whose room the next takes.
    std::optional<HeldAnswers> held_[2];
    std::size_t reading_ = 0;
    bool is_reading_ = false;
};
