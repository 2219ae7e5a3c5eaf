#include "format_checks.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "records/text_encoding.h"
#include "report/report.h"

namespace {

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
    const int status = run_report(
        8, argv, {input, output, errors, true}, [] { return CalendarTime{1709543107}; }, system_disk(),
        "/nonexistent/quorvil.ini");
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

// Of a table's cells and rows, what HTML ends without an end tag before the
// tag `name`, opening or `closing`: a cell before the next cell or row, or
// the end of its row, and a row before the next row or the end of its part.
void end_implied(std::vector<std::string_view>& open, std::string_view name, bool closing) {
    const auto top_is = [&](std::initializer_list<std::string_view> names) {
        return !open.empty() && std::find(names.begin(), names.end(), open.back()) != names.end();
    };
    const bool ends_cell = closing ? name == "tr" || name == "tbody" || name == "thead" || name == "table"
                                   : name == "td" || name == "th" || name == "tr";
    const bool ends_row = closing ? name == "tbody" || name == "thead" || name == "table" : name == "tr";
    if (ends_cell && top_is({"td", "th"})) {
        open.pop_back();
    }
    if (ends_row && top_is({"tr"})) {
        open.pop_back();
    }
}

// Every element opened on the page is closed, in order, by its end tag or
// where HTML ends it, and no text holds a bare < or >.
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
        end_implied(open, name, closing);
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

}  // namespace

void require_well_formed_rows(const std::string& text) {
    // Text saved as UTF-16 is refused whole, with status 1, as it should be.
    if (saved_as_utf16(text)) {
        return;
    }
    require_same_rows(text, "answers", 9);
    require_same_rows(text, "facts", 6);
    const std::vector<std::size_t> csv = csv_field_counts(report(text, "csv"));
    require(!csv.empty());
    for (const std::size_t fields : csv) {
        require(fields == csv.front());
    }
    const std::string jsonl = report(text, "jsonl");
    const std::vector<std::string_view> json = lines_of(jsonl, "\n");
    require(json.size() == csv.size() - 1);
    for (const std::string_view line : json) {
        const nlohmann::json row = nlohmann::json::parse(line, nullptr, false);
        require(row.is_object() && row.size() == csv.front());
    }
    // Folded, names are as many rows, each with the spelling recorded too.
    const std::vector<std::size_t> folded = csv_field_counts(report(text, "csv", "tests", "--fold-names"));
    require(folded.size() == csv.size());
    for (const std::size_t fields : folded) {
        require(fields == csv.front() + 1);
    }
}

void require_well_formed_views(const std::string& text) {
    if (saved_as_utf16(text)) {
        return;
    }
    const std::string facts = report(text, "facts");
    require(facts.empty() || facts.back() == '\n');
    const std::size_t tests = csv_field_counts(report(text, "csv")).size() - 1;
    const std::string tests_view = report(text, "tests");
    const std::vector<std::string_view> rows = lines_of(tests_view, "\n");
    const std::size_t students = lines_of(report(text, "table"), "\n").size() - 1;
    // Folded, there are no more students.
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
