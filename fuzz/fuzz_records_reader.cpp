// Arbitrary bytes as a records file, or as an answers file where the first
// line has an answer's fields: the reader never fails, every test it
// returns is written back by the drill's writer to a block that reads again
// as the same test, a file split at a separator reads as the whole does,
// and every format of the report is well formed: each CSV row has its
// fields, each JSON line parses, the views have a whole row for each test
// and each student, and the page's elements close in order.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "records/block_writer.h"
#include "records/local_time.h"
#include "records/records_parser.h"
#include "report/report.h"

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

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The report on text given as standard input, in one format, its rows
// being `rows`, and its names folded where `names` says so.
std::string report(const std::string& text, const char* format, const char* rows = "tests",
                   const char* names = "--quiet") {
    std::FILE* input = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    char* written = nullptr;
    std::size_t length = 0;
    std::FILE* output = open_memstream(&written, &length);
    std::FILE* errors = std::fopen("/dev/null", "wb");
    const char* const argv[] = {"quorvil-report", "--format", format, "--rows", rows, "--quiet", names, "-"};
    const int status = run_report(8, argv, {input, output, errors, true}, [] { return CalendarTime{1709543107}; });
    std::fclose(output);
    std::fclose(input);
    std::fclose(errors);
    require(status == 0);
    std::string shown(written, length);
    std::free(written);
    return shown;
}

std::vector<std::string_view> lines_of(std::string_view text, std::string_view end) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t found = text.find(end, at);
        require(found != std::string_view::npos);
        lines.push_back(text.substr(at, found - at));
        at = found + end.size();
    }
    return lines;
}

// RFC 4180 fields of CSV text, rows ending in CR LF.
std::vector<std::size_t> csv_field_counts(std::string_view text) {
    std::vector<std::size_t> counts;
    std::size_t fields = 1;
    bool quoted = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (quoted) {
            if (c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
                ++at;
            } else if (c == '"') {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            ++fields;
        } else if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
            counts.push_back(fields);
            fields = 1;
            ++at;
        } else {
            require(c != '\r' && c != '\n');
        }
    }
    require(!quoted && fields == 1);
    return counts;
}

// Every element opened on the page is closed, in order, and no text holds
// a bare < or >.
void require_balanced_page(std::string_view page) {
    static const std::vector<std::string_view> VOID = {"meta", "link", "!DOCTYPE"};
    std::vector<std::string_view> open;
    for (std::size_t at = 0; at < page.size();) {
        const std::size_t tag = page.find('<', at);
        require(page.substr(at, tag - at).find('>') == std::string_view::npos);
        if (tag == std::string_view::npos) {
            break;
        }
        const std::size_t close = page.find('>', tag);
        require(close != std::string_view::npos);
        std::string_view inside = page.substr(tag + 1, close - tag - 1);
        require(inside.find('<') == std::string_view::npos);
        const bool closing = !inside.empty() && inside[0] == '/';
        const bool self_closed = !inside.empty() && inside.back() == '/';
        const std::string_view name =
            inside.substr(closing ? 1 : 0, inside.find_first_of(" />", 1) - (closing ? 1 : 0));
        if (name == "style" && !closing) {
            // The style sheet is no markup.
            open.push_back(name);
            at = page.find("</style>", close);
            require(at != std::string_view::npos);
            continue;
        }
        if (closing) {
            require(!open.empty() && open.back() == name);
            open.pop_back();
        } else if (!self_closed && std::find(VOID.begin(), VOID.end(), name) == VOID.end()) {
            open.push_back(name);
        }
        at = close + 1;
    }
    require(open.empty());
}

// Rows of CSV and JSON lines alike: as many, each with `fields` fields.
void require_same_rows(const std::string& text, const char* rows, std::size_t fields) {
    const std::vector<std::size_t> csv = csv_field_counts(report(text, "csv", rows));
    require(!csv.empty());
    for (const std::size_t count : csv) {
        require(count == fields);
    }
    const std::string jsonl = report(text, "jsonl", rows);
    const std::vector<std::string_view> json = lines_of(jsonl, "\n");
    require(json.size() == csv.size() - 1);
    for (const std::string_view line : json) {
        const nlohmann::json row = nlohmann::json::parse(line, nullptr, false);
        require(row.is_object() && row.size() == fields);
    }
}

void require_well_formed_formats(const std::string& text) {
    require_same_rows(text, "answers", 9);
    require_same_rows(text, "facts", 6);
    const std::string facts = report(text, "facts");
    require(facts.empty() || facts.back() == '\n');
    const std::string csv_text = report(text, "csv");
    const std::vector<std::size_t> csv = csv_field_counts(csv_text);
    require(!csv.empty());
    for (const std::size_t fields : csv) {
        require(fields == csv.front());
    }
    const std::size_t tests = csv.size() - 1;
    const std::string jsonl = report(text, "jsonl");
    const std::vector<std::string_view> json = lines_of(jsonl, "\n");
    require(json.size() == tests);
    for (const std::string_view line : json) {
        const nlohmann::json row = nlohmann::json::parse(line, nullptr, false);
        require(row.is_object() && row.size() == csv.front());
    }
    // Folded, names are as many rows, each with the spelling recorded too,
    // and no more students.
    const std::vector<std::size_t> folded = csv_field_counts(report(text, "csv", "tests", "--fold-names"));
    require(folded.size() == csv.size());
    for (const std::size_t fields : folded) {
        require(fields == csv.front() + 1);
    }
    const std::string tests_view = report(text, "tests");
    const std::vector<std::string_view> rows = lines_of(tests_view, "\n");
    const std::string table = report(text, "table");
    const std::size_t students = lines_of(table, "\n").size() - 1;
    require(lines_of(report(text, "table", "tests", "--fold-names"), "\n").size() - 1 <= students);
    // The heading and a row per test, then a blank line, the totals' heading
    // and a row per student.
    require(rows.size() == 1 + tests + (tests > 0 ? 2 + students : 0));
    // Every row has its columns before the name, as wide as the heading's.
    const std::size_t columns = rows[0].size() - std::string_view("Student").size();
    for (std::size_t row = 1; row <= tests; ++row) {
        require(rows[row].size() >= columns);
    }
    require_balanced_page(report(text, "html"));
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
    require_well_formed_formats(text);
    return 0;
}
