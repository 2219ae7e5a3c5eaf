#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "records/block_reader.h"
#include "records/text_encoding.h"
#include "records/text_parser.h"

// Receives what the parser finds, in the order of the file.
class RecordsSink {
public:
    virtual void take_test(const TestRecord& test, const TextPlace& place) = 0;
    // What was skipped from `place` on, with the line that showed it and what it showed.
    virtual void take_skipped(const TextPlace& place, const char* what, std::int64_t wrong_line,
                              const char* detail) = 0;

protected:
    ~RecordsSink() = default;
};

// Splits the bytes of a records file, or of a piece that begins at a separator, into blocks.
class RecordsParser : public TextParser {
public:
    // Given `starts_only`, of each block only the start is read, and handed there.
    RecordsParser(RecordsSink& sink, std::int64_t first_offset, StartsSink* starts_only = nullptr);

    void feed(const char* data, std::size_t size) override;
    // Elsewhere than at the end of the file, the text parsed ends before a separator.
    void finish(bool at_end_of_file) override;
    std::int64_t line_ends() const override { return line_ends_; }

private:
    void feed_text(const char* data, std::size_t size);
    void take_line(std::string_view line);
    void take_block();
    void begin_block(std::size_t separator_start);
    void end_block_early(const char* why, std::int64_t wrong_line, const char* detail = nullptr);
    void skip(const char* what);

    RecordsSink& sink_;
    StartsSink* starts_only_;
    std::int64_t line_ends_ = 0;
    std::int64_t offset_;  // of the next byte fed
    MarkedStart start_;
    std::string partial_line_;
    std::int64_t partial_line_offset_ = 0;
    bool partial_line_cut_ = false;

    // The block being read: its first line, and how many of its lines are read.
    TextPlace block_start_{0, 0};
    int block_lines_ = 0;
    // Text that is no record is skipped to the next separator, with one warning for the stretch.
    bool skipping_ = false;
    TextPlace line_start_{0, 0};
    TestRecord record_;
    std::string student_name_;
    std::string grade_text_;
};
