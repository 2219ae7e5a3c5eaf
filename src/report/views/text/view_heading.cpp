#include "report/views/text/view_heading.h"

#include "report/views/rows/test_rows.h"
#include "report/views/text/display_text.h"

namespace {

std::string names_text(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The last of several names is joined by "and", the others by commas: "Ann, Bob and Cy".
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + printable_text(names[i]);
    }
    return text;
}

}  // namespace

// "for Ann and Bob, from 2024-03-01 to 2024-03-31", or empty without
// filters; names as a terminal may show them.
std::string chosen_tests(const ReportOptions& options) {
    std::string text;
    if (!options.students.empty()) {
        text += "for " + names_text(options.students);
    }
    if (options.since_day) {
        text += (text.empty() ? "" : ", ") + std::string("from ") + iso_date(*options.since_day);
    }
    if (options.until_day) {
        // After a starting day the phrase runs on as "from ... to ...". Alone, the last day reads
        // "until ...", with a comma before it if names came first.
        text += (text.empty()        ? ""
                 : options.since_day ? " "
                                     : ", ") +
                std::string(options.since_day ? "to " : "until ") + iso_date(*options.until_day);
    }
    return text;
}

// The title and the chosen tests, a line each, then a blank line; empty
// when there are neither.
std::string view_heading(const ReportOptions& options) {
    const std::string chosen = chosen_tests(options);
    std::string text;
    if (!options.title.empty()) {
        text += printable_text(options.title) + "\n";
    }
    if (!chosen.empty()) {
        text += "Tests " + chosen + "\n";
    }
    // The added newline makes the blank line, so it is left out when there is no heading to set
    // apart.
    return text.empty() ? text : text + "\n";
}

// What a view says in place of a bare header when the files held nothing
// the filters chose: "No tests were found for Ann.\n".
std::string nothing_found(const ReportOptions& options) {
    const std::string chosen = chosen_tests(options);
    const char* what = options.rows == ReportRows::answers ? "No answers were found" : "No tests were found";
    return what + (chosen.empty() ? "" : " " + chosen) + ".\n";
}
