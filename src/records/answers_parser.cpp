/*
 * Cuts the answers file, fed in pieces of any size, into lines and hands the sink each parsed
 * answer or the reason its line was skipped, with the line's place. Bytes pass from feed through
 * the check for a leading mark to feed_text, which joins lines split between pieces, and on to
 * take_line. The offset and the partial line carry over between calls, so pieces must come in file
 * order, with finish after the last.
 */
#include "records/answers_parser.h"

#include <cstring>
#include <string_view>

#include "records/answers_format.h"
#include "records/block_reader.h"
#include "records/text_encoding.h"

namespace {

// The longest line the drill writes, with a carriage return.
constexpr std::size_t LONGEST_KEPT_LINE = ANSWER_LINE_CAPACITY;
constexpr const char* TOO_LONG = "line too long for an answer";

}  // namespace

// A line whose name `filter` does not want is passed over unread, faulty or
// not. Given `starts_only`, of each line only the start is read, and handed
// there.
AnswersParser::AnswersParser(AnswersSink& sink, std::int64_t first_offset, AnswerNameFilter* filter,
                             StartsSink* starts_only)
    : sink_(sink), filter_(filter), starts_only_(starts_only), offset_(first_offset) {}

// Notepad begins a file it saves as UTF-8 with a mark that says so, which
// may come in pieces.
void AnswersParser::feed(const char* data, std::size_t size) {
    // A parser started at a nonzero offset is past the place of a mark, so its bytes are text at
    // once.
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

void AnswersParser::feed_text(const char* data, std::size_t size) {
    const char* const end = data + size;
    while (data < end) {
        const char* line_end = static_cast<const char*>(std::memchr(data, '\n', static_cast<std::size_t>(end - data)));
        const std::size_t length = static_cast<std::size_t>((line_end != nullptr ? line_end : end) - data);
        // The offset is noted at a line's first piece: with "ab\ncd" fed from offset 0 and then
        // "e\n", the line "cde" is placed at 3.
        if (partial_line_.empty() && !partial_line_too_long_) {
            partial_line_offset_ = offset_;
        }
        const bool whole_in_data = line_end != nullptr && partial_line_.empty() && !partial_line_too_long_;
        if (!whole_in_data && !partial_line_too_long_) {
            // One byte over the limit is enough to tell a line is too long; from then on its bytes
            // only advance the offset, so memory stays bounded.
            partial_line_.append(data, std::min(length, LONGEST_KEPT_LINE + 1));
            partial_line_too_long_ = partial_line_.size() > LONGEST_KEPT_LINE;
        }
        offset_ += static_cast<std::int64_t>(length) + (line_end != nullptr ? 1 : 0);
        if (line_end == nullptr) {
            return;
        }
        ++line_ends_;
        const TextPlace place{line_ends_, partial_line_offset_};
        if (partial_line_too_long_ || (whole_in_data && length > LONGEST_KEPT_LINE)) {
            sink_.take_skipped_line(place, TOO_LONG);
        } else {
            take_line(whole_in_data ? std::string_view(data, length) : std::string_view(partial_line_), place);
        }
        partial_line_.clear();
        partial_line_too_long_ = false;
        data = line_end + 1;
    }
}

void AnswersParser::finish(bool at_end_of_file) {
    // Input that ended before the mark could be told is still held back, and is text after all.
    if (offset_ == 0 && !start_.told()) {
        feed_text(start_.held().data(), start_.held().size());
    }
    // Short of the end of the file, a partial line is dropped unreported.
    if ((!partial_line_.empty() || partial_line_too_long_) && at_end_of_file) {
        sink_.take_skipped_line({line_ends_ + 1, partial_line_offset_}, UNFINISHED_ANSWER_LINE);
    }
    partial_line_.clear();
    partial_line_too_long_ = false;
}

void AnswersParser::take_line(std::string_view line, const TextPlace& place) {
    line = without_carriage_return(line);
    if (starts_only_ != nullptr) {
        if (read_answer_start(line, answer_)) {
            starts_only_->take_start(answer_.start_time, place);
        }
        return;
    }
    // A line whose name cannot be read goes on to the full parse, which may report its fault.
    if (filter_ != nullptr && read_answer_name(line, answer_.student_name) && !filter_->wants(answer_.student_name)) {
        return;
    }
    if (const char* fault = read_answer_line(line, answer_)) {
        sink_.take_skipped_line(place, fault);
        return;
    }
    sink_.take_answer(answer_, place);
}
