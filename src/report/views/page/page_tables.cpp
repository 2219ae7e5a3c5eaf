// The most recent tests a student's table shows: every test of a term's
// practice, and a page that opens however many tests a class took; the rows
// of them all are in CSV, JSON lines and the spreadsheet.

#include "report/views/page/page_tables.h"

#include <algorithm>

#include "report/views/page/html_text.h"
#include "report/views/page/svg_drawing.h"
#include "report/views/rows/test_rows.h"
#include "report/views/text/number_text.h"
#include "report/views/text/summary_views.h"

namespace {

// Every student's percentages on one scale, 0 to 100%, as the table's
// sparklines have them, so that a line near 100% and one between 50% and
// 85% never look alike.
std::string small_trend(const StudentSummary& student) {
    if (student.recent.empty()) {
        return {};
    }
    std::string path;
    std::string last_dot;
    for (std::size_t i = 0; i < student.recent.size(); ++i) {
        const double x =
            student.recent.size() == 1 ? 40 : 4 + 72.0 * static_cast<double>(i) / (student.recent.size() - 1);
        const double y = 18 - 16 * std::clamp(student.recent[i].second, 0, 100) / 100.0;
        path += (i > 0 ? " " : "") + tenths(x) + "," + tenths(y);
        last_dot = "<circle cx=\"" + tenths(x) + "\" cy=\"" + tenths(y) + "\" r=\"2.2\" fill=\"#1d4e9e\"/>";
    }
    return "<svg viewBox=\"0 0 80 20\" width=\"80\" height=\"20\" role=\"img\" aria-label=\"last percentages: " +
           trend_text(student, false) +
           "\"><polyline fill=\"none\" stroke=\"#1d4e9e\" stroke-width=\"1.6\" "
           "points=\"" +
           path + "\"/>" + last_dot + "</svg>";
}

// A cell's and a row's end are left to the browser, as HTML has it: in a
// class's page they were a tenth of its weight.
std::string cell(const std::string& text, bool numeric = false) {
    return numeric ? "<td class=\"n\">" + text : "<td>" + text;
}

std::string more_cell(const std::string& text, bool numeric = false) {
    return numeric ? "<td class=\"n more\">" + text : "<td class=\"more\">" + text;
}

// The dash for a missing day is an entity, so the result must not be escaped again.
std::string day_text(const std::optional<std::int64_t>& day) { return day ? iso_date(*day) : "&ndash;"; }

}  // namespace

// The page's tables: the class overview, a row per student with a link to
// the student's section, and a student's tests.
void overview_table(BufferedOutput& page, const std::vector<const StudentSummary*>& students, bool linked) {
    // On a phone the overview keeps the name, the last day, the last result
    // and the trend; the columns marked "more" wait for a wider screen.
    page << "<section id=\"overview\"><h2>Class overview</h2><div class=\"wide\" tabindex=\"0\" role=\"region\" "
            "aria-label=\"Class overview\"><table class=\"overview\"><thead><tr><th>Student</th><th "
            "class=\"n more\">Tests</th><th class=\"more\">First day</th><th>Last day</th><th "
            "class=\"n\">Last</th><th class=\"more\">Grade</th><th class=\"n more\">Best</th><th class=\"n "
            "more\">Mean</th><th class=\"n more\">Best score</th><th class=\"n more\">Bound</th><th>Trend</th></tr>"
            "</thead><tbody>";
    for (std::size_t i = 0; i < students.size(); ++i) {
        const StudentSummary& student = *students[i];
        const std::string marked = student.not_on_roster ? " (not on the roster)" : "";
        if (student.tests == 0) {
            page << "<tr><td class=\"name\">" << shown_name(student.name) << more_cell("0", true)
                 << "<td colspan=\"9\">no tests";
            continue;
        }
        const std::string name =
            linked ? "<a href=\"#student-" + std::to_string(i + 1) + "\">" + shown_name(student.name) + "</a>"
                   : shown_name(student.name);
        page << "<tr><td class=\"name\">" << name << marked << more_cell(std::to_string(student.tests), true)
             << more_cell(day_text(student.first_day)) << cell(day_text(student.last_day))
             << cell(std::to_string(student.last_percent) + "%", true) << more_cell(shown(student.last_grade))
             << more_cell(std::to_string(student.best_percent) + "%", true)
             << more_cell(one_decimal(student.mean_percent()) + "%", true)
             << more_cell(std::to_string(student.best_score), true)
             << more_cell(std::to_string(student.last_factor_bound), true) << cell(small_trend(student));
    }
    page << "</tbody></table></div></section>";
}

// With sources, the file each test was read from, by the file's index; the
// table's region is named for `whose` it is.
void tests_table(BufferedOutput& page, const std::string& whose, const std::vector<TestPoint>& points,
                 const std::vector<std::string>* sources) {
    const std::size_t first = points.size() > TESTS_SHOWN ? points.size() - TESTS_SHOWN : 0;
    if (first > 0) {
        page << "<p class=\"facts on-screen\">The last " << std::to_string(TESTS_SHOWN) << " of "
             << std::to_string(points.size())
             << " tests; every test is in the CSV, the JSON lines and the spreadsheet of the report.</p>";
    }
    const std::size_t printed_from = points.size() > TESTS_PRINTED ? points.size() - TESTS_PRINTED : 0;
    if (printed_from > 0) {
        page << "<p class=\"facts on-paper\">The last " << std::to_string(TESTS_PRINTED) << " of "
             << std::to_string(points.size()) << " tests; every test is on the screen and in the spreadsheet.</p>";
    }
    page << "<div class=\"wide\" tabindex=\"0\" role=\"region\" aria-label=\"Tests of " << shown(whose)
         << "\"><table class=\"tests\"><thead><tr><th>#</th><th>Day</th><th>Start</th><th>Seconds</th><th>Range</th>"
            "<th>Right</th><th>Percent</th><th>Grade</th><th>Score</th>"
         << (sources != nullptr ? "<th>Source</th>" : "") << "</tr></thead><tbody>";
    for (std::size_t i = first; i < points.size(); ++i) {
        const TestPoint& point = points[i];
        const std::string start = start_is_known(point.key) ? start_of(point).substr(11) : "&ndash;";
        // Every value is written whole, however wide; the numbers' columns
        // are aligned by the page's style rather than cell by cell.
        page << "<tr>" << cell(std::to_string(i + 1)) << cell(day_of(point)) << cell(start)
             << cell(seconds_shown(point.elapsed)) << cell(range_text(point.factor_low, point.factor_bound))
             << cell(std::to_string(point.correct_count) + " of " + std::to_string(point.problems))
             << cell(std::to_string(point.percent) + "%") << cell(shown(point.grade_text))
             << cell(std::to_string(point.score));
        if (sources != nullptr) {
            page << "<td class=\"name\">" << shown((*sources)[file_index_of(point.key.read_order)]);
        }
    }
    page << "</tbody></table></div>";
}
