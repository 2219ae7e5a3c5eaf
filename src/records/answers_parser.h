#pragma once

#include <cstdint>
#include <string>

#include "records/answers_reader.h"
#include "records/text_encoding.h"
#include "records/text_parser.h"

// A last line without its line end: one being written, or cut short by a copy.
constexpr const char* UNFINISHED_ANSWER_LINE = "unfinished answer line at end of file";

// Receives what the parser finds, in the order of the file.
class AnswersSink {
public:
    virtual void take_answer(const AnswerRecord& answer, const TextPlace& place) = 0;
    virtual void take_skipped_line(const TextPlace& place, const char* what) = 0;

protected:
    ~AnswersSink() = default;
};

// Tells by the name recorded whether a line's answer is wanted.
class AnswerNameFilter {
public:
    virtual bool wants(const std::string& name) = 0;

protected:
    ~AnswerNameFilter() = default;
};

// Splits the bytes of an answers file, or of a piece that begins at a line, into answers.
class AnswersParser : public TextParser {
public:
    // Lines `filter` does not want by name are passed over unread; given `starts_only`, only starts are read.
    AnswersParser(AnswersSink& sink, std::int64_t first_offset, AnswerNameFilter* filter = nullptr,
                  StartsSink* starts_only = nullptr);

    void feed(const char* data, std::size_t size) override;
    void finish(bool at_end_of_file) override;
    std::int64_t line_ends() const override { return line_ends_; }

private:
    void feed_text(const char* data, std::size_t size);
    void take_line(std::string_view line, const TextPlace& place);

    AnswersSink& sink_;
    AnswerNameFilter* filter_;
    StartsSink* starts_only_;
    std::int64_t line_ends_ = 0;
    std::int64_t offset_;  // of the next byte fed
    MarkedStart start_;
    std::string partial_line_;
    std::int64_t partial_line_offset_ = 0;
    bool partial_line_too_long_ = false;
    AnswerRecord answer_;
};
