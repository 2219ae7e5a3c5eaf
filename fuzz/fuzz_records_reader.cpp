// Arbitrary bytes as a records file: the reader never fails, every test it
// returns is written back by the drill's writer to a block that reads again
// as the same test, and a file split at a separator reads as the whole
// does. As an answers file, every answer it returns is written back by the
// drill's writer to a line that reads again as the same answer, however
// the bytes are fed.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "records/answers_format.h"
#include "records/answers_parser.h"
#include "records/block_writer.h"
#include "records/local_time.h"
#include "records/records_parser.h"

namespace {

struct Found {
    std::vector<std::string> tests;  // each as the block it writes back to
    std::vector<std::string> skipped;
};

std::string written_back(const TestRecord& test) {
    const std::string name(test.student_name);
    const std::string grade(test.grade_text);
    char end[TIME_STAMP_LENGTH + 1];
    char start[TIME_STAMP_LENGTH + 1];
    write_time_stamp(test.end_time, end);
    write_time_stamp(test.start_time, start);
    const RecordsBlock block{name.c_str(),
                             end,
                             start,
                             test.elapsed_time,
                             test.problems,
                             test.factor_low,
                             test.factor_bound,
                             test.correct_count,
                             test.percent,
                             grade.c_str(),
                             test.score};
    std::string text(records_block_capacity(test.student_name.size()), '\0');
    text.resize(format_records_block(block, text.data(), text.size()).value_or(0));
    return text;
}

class Collector : public RecordsSink {
public:
    Collector(Found& found, std::int64_t line_offset) : found_(found), line_offset_(line_offset) {}

    void take_test(const TestRecord& test, const TextPlace& place) override {
        found_.tests.push_back(std::to_string(place.line + line_offset_) + written_back(test));
    }

    void take_skipped(const TextPlace& place, const char* what, std::int64_t wrong_line, const char* detail) override {
        found_.skipped.push_back(std::to_string(place.line + line_offset_) + what +
                                 std::to_string(wrong_line > 0 ? wrong_line + line_offset_ : 0) +
                                 (detail != nullptr ? detail : ""));
    }

private:
    Found& found_;
    std::int64_t line_offset_;
};

// Parses text that begins `offset` bytes into the file, fed in pieces of
// `feed` bytes; returns the line ends seen.
std::int64_t parse(const std::string& text, std::size_t feed, bool at_end, std::int64_t line_offset, Found& found,
                   std::int64_t offset = 0) {
    Collector collector(found, line_offset);
    RecordsParser parser(collector, offset);
    for (std::size_t at = 0; at < text.size(); at += feed) {
        parser.feed(text.data() + at, std::min(feed, text.size() - at));
    }
    parser.finish(at_end);
    return parser.line_ends();
}

// Where a separator line begins, other than at the start, if anywhere.
std::size_t a_separator_line(const std::string& text, std::size_t choice) {
    std::vector<std::size_t> starts;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string_view line(text.data() + start, end - start);
        if (start > 0 && find_separator(without_carriage_return(line))) {
            starts.push_back(start);
        }
    }
    return starts.empty() ? 0 : starts[choice % starts.size()];
}

// Each answer as the line the drill's writer writes for it.
class AnswerLines : public AnswersSink {
public:
    void take_answer(const AnswerRecord& answer, const TextPlace& place) override {
        const AnswerLine line{answer.number,
                              answer.left,
                              answer.operation,
                              answer.right,
                              answer.answer,
                              answer.given.has_value(),
                              answer.given.value_or(0),
                              answer.was_right,
                              answer.tenths,
                              answer.for_review};
        char stamp[TIME_STAMP_LENGTH + 1];
        write_time_stamp(answer.start_time, stamp);
        std::string text(ANSWER_LINE_CAPACITY, '\0');
        text.resize(format_answer_lines(answer.student_name.c_str(), stamp, &line, 1, text.data()));
        found.push_back(std::to_string(place.line) + "\t" + text);
    }
    void take_skipped_line(const TextPlace& place, const char* what) override {
        found.push_back(std::to_string(place.line) + what);
    }
    std::vector<std::string> found;
};

// The text read as a whole file, or as a stretch that begins past the file's
// start, where no byte-order mark is looked for.
std::vector<std::string> answers_of(const std::string& text, std::size_t feed, std::int64_t offset = 0) {
    AnswerLines lines;
    AnswersParser parser(lines, offset);
    for (std::size_t at = 0; at < text.size(); at += feed) {
        parser.feed(text.data() + at, std::min(feed, text.size() - at));
    }
    parser.finish(true);
    return lines.found;
}

void require_answers_read_back(const std::string& text, std::size_t feed) {
    const std::vector<std::string> whole = answers_of(text, text.size() + 1);
    if (answers_of(text, feed) != whole) {
        std::abort();
    }
    for (const std::string& answer : whole) {
        const std::size_t tab = answer.find('\t');
        if (tab == std::string::npos || answer.find('\t', tab + 1) == std::string::npos) {
            continue;
        }
        const std::string line = answer.substr(tab + 1);
        const std::vector<std::string> again = answers_of(line, line.size(), 1);
        if (again.size() != 1 || again[0] != "1\t" + line) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t feed = 1 + data[0] % 64;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    Found whole;
    parse(text, feed, true, 0, whole);
    for (const std::string& test : whole.tests) {
        const std::string block = test.substr(test.find('-'));
        Found again;
        parse(block, block.size(), true, 0, again);
        if (again.tests.size() != 1 || again.tests[0] != "1" + block || !again.skipped.empty()) {
            std::abort();
        }
    }
    if (const std::size_t split = a_separator_line(text, data[0])) {
        Found pieces;
        const std::int64_t lines = parse(text.substr(0, split), feed, false, 0, pieces);
        parse(text.substr(split), feed, true, lines, pieces, static_cast<std::int64_t>(split));
        if (pieces.tests != whole.tests || pieces.skipped != whole.skipped) {
            std::abort();
        }
    }
    require_answers_read_back(text, feed);
    return 0;
}
