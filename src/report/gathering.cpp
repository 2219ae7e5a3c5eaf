/*
 * Decides for each test read whether it belongs in the report, and passes it on as an output row,
 * as part of its student's summary, or both. The constructor fixes the filters and the kinds of
 * output from the options; take then changes only the Gathered it is given, so one gatherer can
 * fill several.
 */
#include "report/gathering.h"

#include "records/ascii.h"
#include "records/local_time.h"

namespace {

RowWriter row_writer_for(ReportFormat format) {
    switch (format) {
        case ReportFormat::csv:
            return append_csv_row;
        case ReportFormat::jsonl:
            return append_jsonl_row;
        case ReportFormat::tests:
            return append_tests_row;
        default:
            // No writer means that take writes no rows for the format.
            return nullptr;
    }
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

TestGatherer::TestGatherer(const ReportOptions& options)
    : write_row_(row_writer_for(options.format)),
      keep_summaries_(options.format != ReportFormat::csv && options.format != ReportFormat::jsonl),
      keep_points_(options.format == ReportFormat::html),
      fold_names_(options.fold_names),
      since_day_(options.since_day),
      until_day_(options.until_day) {
    std::string key;
    for (const std::string& name : options.students) {
        // The names asked for are folded by the same rule as the recorded ones, or the lookup in
        // is_reported would miss them.
        student_key(name, key);
        students_.insert(key);
    }
}

void TestGatherer::student_key(std::string_view name, std::string& key) const {
    if (!fold_names_) {
        key.assign(name);
        return;
    }
    // With folding, " Ana" and "ana" share one key and so one summary.
    while (!name.empty() && is_blank(name.front())) {
        name.remove_prefix(1);
    }
    while (!name.empty() && is_blank(name.back())) {
        name.remove_suffix(1);
    }
    key.assign(name);
    for (char& c : key) {
        c = ascii_lower(c);
    }
}

bool TestGatherer::is_reported(const TestRecord& test, const std::string& key) const {
    if (!students_.empty() && students_.count(key) == 0) {
        return false;
    }
    if (!since_day_ && !until_day_) {
        return true;
    }
    // Once either day is set, a test without a start time cannot be placed and is left out.
    if (!test.start_time) {
        return false;
    }
    const std::int64_t day = day_number(test.start_time->year, test.start_time->month, test.start_time->day);
    return (!since_day_ || day >= *since_day_) && (!until_day_ || day <= *until_day_);
}

void TestGatherer::take(const TestRecord& test, std::uint64_t read_order, Gathered& gathered) const {
    // Counted before the filter, so it includes tests that are not reported.
    ++gathered.tests_read;
    // Keeps its memory from test to test, and gives each thread its own key.
    thread_local std::string key;
    student_key(test.student_name, key);
    if (!is_reported(test, key)) {
        return;
    }
    if (write_row_ != nullptr) {
        write_row_(test, gathered.rows);
    }
    if (keep_summaries_) {
        gathered.students[key].add(test, order_key(test, read_order), keep_points_);
    }
}
