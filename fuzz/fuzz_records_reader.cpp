// Arbitrary bytes as a records file: the reader never fails, every test it
// returns is written back by the drill's writer to a block that reads again
// as the same test, and a file split at a separator reads as the whole does.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "records/block_writer.h"
#include "records/local_time.h"
#include "report/records_parser.h"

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
    const RecordsBlock block{
        name.c_str(),       end,          start,         test.elapsed_time, test.problems, test.factor_bound,
        test.correct_count, test.percent, grade.c_str(), test.score};
    std::string text(format_records_block(block, nullptr, 0) + 1, '\0');
    text.resize(format_records_block(block, text.data(), text.size()));
    return text;
}

class Collector : public RecordsSink {
public:
    Collector(Found& found, std::int64_t line_offset) : found_(found), line_offset_(line_offset) {}

    void take_test(const TestRecord& test, const Place& place) override {
        found_.tests.push_back(std::to_string(place.line + line_offset_) + written_back(test));
    }

    void take_skipped(const Place& place, const char* what, std::int64_t wrong_line, const char* detail) override {
        found_.skipped.push_back(std::to_string(place.line + line_offset_) + what +
                                 std::to_string(wrong_line > 0 ? wrong_line + line_offset_ : 0) +
                                 (detail != nullptr ? detail : ""));
    }

private:
    Found& found_;
    std::int64_t line_offset_;
};

// Parses text, fed in pieces of `feed` bytes; returns the line ends seen.
std::int64_t parse(const std::string& text, std::size_t feed, bool at_end, std::int64_t line_offset, Found& found) {
    Collector collector(found, line_offset);
    RecordsParser parser(collector, 0);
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
        parse(text.substr(split), feed, true, lines, pieces);
        if (pieces.tests != whole.tests || pieces.skipped != whole.skipped) {
            std::abort();
        }
    }
    return 0;
}
