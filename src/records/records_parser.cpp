// Splits the bytes of a records file into lines and the lines into blocks.
// It may be given a whole file or a piece of one that begins at a separator
// line; pieces parsed apart give what the whole file gives.

#include "records/records_parser.h"

#include <cstring>
#include <string_view>

#include "records/block_format.h"
#include "records/figures_check.h"
#include "records/text_encoding.h"

namespace {

// A line longer than this is no line of a record; only its last bytes are
// kept, which show whether it ends in a separator.
constexpr std::size_t LONGEST_KEPT_LINE = 64 * 1024;

}  // namespace

RecordsParser::RecordsParser(RecordsSink& sink, std::int64_t first_offset, StartsSink* starts_only)
    : sink_(sink), starts_only_(starts_only), offset_(first_offset) {}

// Notepad begins a file it saves as UTF-8 with a mark that says so, which
// may come in pieces.
void RecordsParser::feed(const char* data, std::size_t size) {
    if (offset_ != 0 || start_.told()) {
        feed_text(data, size);
        return;
    }
    std::size_t mark = 0;
    if (const std::optional<std::string_view> text = start_.take(std::string_view(data, size), mark)) {
        offset_ += static_cast<std::int64_t>(mark);
        feed_text(text->data(), text->size());
    }
}

void RecordsParser::feed_text(const char* data, std::size_t size) {
    const char* const end = data + size;
    while (data < end) {
        const char* line_end = static_cast<const char*>(std::memchr(data, '\n', static_cast<std::size_t>(end - data)));
        if (line_end == nullptr) {
            if (partial_line_.empty()) {
                partial_line_offset_ = offset_;
            }
            partial_line_.append(data, static_cast<std::size_t>(end - data));
            if (partial_line_.size() > LONGEST_KEPT_LINE) {
                partial_line_.erase(0, partial_line_.size() - LONGEST_KEPT_LINE);
                partial_line_cut_ = true;
            }
            offset_ += end - data;
            return;
        }
        const std::size_t length = static_cast<std::size_t>(line_end - data);
        ++line_ends_;
        std::string_view line(data, length);
        line_start_ = {line_ends_, offset_};
        // A line begun in an earlier piece of bytes is finished in the kept part.
        if (!partial_line_.empty()) {
            partial_line_.append(data, length);
            line = partial_line_;
            line_start_.offset = partial_line_offset_;
        }
        take_line(without_carriage_return(line));
        partial_line_.clear();
        partial_line_cut_ = false;
        offset_ += static_cast<std::int64_t>(length) + 1;
        data = line_end + 1;
    }
}

// Elsewhere than at the end of the file the text parsed ends before a
// separator.
void RecordsParser::finish(bool at_end_of_file) {
    if (offset_ == 0 && !start_.told()) {
        feed_text(start_.held().data(), start_.held().size());
    }
    const bool torn_line = !partial_line_.empty();
    if (torn_line) {
        line_start_ = {line_ends_ + 1, partial_line_offset_};
        // A block being written now may have got no further than its first line.
        const bool separator = !partial_line_cut_ && begins_like_separator(partial_line_);
        if (separator) {
            begin_block(0);
        } else if (block_lines_ == 0) {
            skip("text outside a record");
        }
    }
    if (block_lines_ > 0) {
        if (at_end_of_file || torn_line) {
            end_block_early("incomplete record at end of file", 0);
        } else {
            end_block_early("record cut short", line_ends_ + 1);
        }
    }
    partial_line_.clear();
    partial_line_cut_ = false;
}

void RecordsParser::take_line(std::string_view line) {
    if (const auto separator = find_separator(line)) {
        if (block_lines_ > 0) {
            end_block_early("record cut short", line_start_.line);
        }
        begin_block(*separator);
        return;
    }
    if (block_lines_ == 0) {
        skip("text outside a record");
        return;
    }
    const int number = block_lines_ + 1;
    if (starts_only_ != nullptr && number != START_TIME_BLOCK_LINE) {
        block_lines_ = number;
        return;
    }
    if (!read_block_line(number, line, record_)) {
        end_block_early(block_line_fault(number), line_start_.line);
        skipping_ = true;
        return;
    }
    block_lines_ = number;
    // What follows the start, up to the next separator, is passed over.
    if (starts_only_ != nullptr) {
        starts_only_->take_start(record_.start_time, block_start_);
        block_lines_ = 0;
        skipping_ = true;
        return;
    }
    // Texts of the record must outlast the lines they were read from.
    if (number == 2) {
        student_name_.assign(record_.student_name);
        record_.student_name = student_name_;
    } else if (number == 8) {
        grade_text_.assign(record_.grade_text);
        record_.grade_text = grade_text_;
    } else if (number == BLOCK_LINES) {
        take_block();
    }
}

// A block whose figures the drill could not have written is no test.
void RecordsParser::take_block() {
    if (const auto fault = inconsistent_figures(record_)) {
        end_block_early("inconsistent figures", block_start_.line + fault->line - 1, fault->what);
        return;
    }
    sink_.take_test(record_, block_start_);
    block_lines_ = 0;
}

void RecordsParser::begin_block(std::size_t separator_start) {
    skipping_ = false;
    if (separator_start > 0) {
        sink_.take_skipped(line_start_, "text before the separator", 0, nullptr);
    }
    block_start_ = line_start_;
    block_lines_ = 1;
    record_ = TestRecord{};
}

void RecordsParser::end_block_early(const char* why, std::int64_t wrong_line, const char* detail) {
    sink_.take_skipped(block_start_, why, wrong_line, detail);
    block_lines_ = 0;
}

void RecordsParser::skip(const char* what) {
    if (!skipping_) {
        sink_.take_skipped(line_start_, what, 0, nullptr);
        skipping_ = true;
    }
}
