/*
 * Writes the report as one HTML page with its style and SVG charts inside it, so that it needs no
 * other file. write_html_page lays out the header, the class table and a section for each student,
 * and sends the text through Page to the caller's writer. The chart functions return whole SVG
 * strings; they place tests by their position in the list, through a Plot that turns positions and
 * values into coordinates. Names, grades and file names go through shown before they reach the
 * markup. The table's links and the sections' ids agree because both count the same sorted list
 * from 1.
 */
#include "report/html_page.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "build_config.h"
#include "console/platform.h"
#include "drill/grading.h"
#include "records/local_time.h"
#include "report/display_text.h"
#include "report/summary_views.h"
#include "report/test_rows.h"

namespace {

// Goes into the style element as it stands. A chart fills the page's width and scales by its
// viewBox, while the calendar and the small trends keep their own size. In print each student
// starts a new page, table heads repeat, and exact colours keep the grade bands and the calendar's
// shading.
constexpr const char* STYLE = R"(
:root { color-scheme: light; --ink: #1d2433; --muted: #5b6478; --line: #d8dde6; --accent: #2f5fb3; }
* { box-sizing: border-box; }
body { margin: 0 auto; max-width: 1000px; padding: 28px 24px 48px; background: #fff; color: var(--ink);
  font: 15px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", "Helvetica Neue", Arial, sans-serif; }
h1 { font-size: 26px; margin: 0 0 4px; }
h2 { font-size: 21px; margin: 0 0 6px; overflow-wrap: anywhere; }
header p, .facts, footer { color: var(--muted); margin: 0; }
footer { margin-top: 40px; font-size: 13px; }
table { border-collapse: collapse; width: 100%; font-variant-numeric: tabular-nums; }
th, td { padding: 5px 8px; border-bottom: 1px solid var(--line); text-align: left; vertical-align: middle; }
th { font-size: 13px; font-weight: 600; color: var(--muted); border-bottom: 2px solid var(--line); }
td, th { white-space: nowrap; }
.n { text-align: right; }
td.name { white-space: normal; overflow-wrap: anywhere; min-width: 11em; }
a { color: var(--accent); text-decoration: none; }
section { margin-top: 36px; }
section.student { border-top: 3px solid var(--ink); padding-top: 14px; }
.charts { display: grid; grid-template-columns: 1fr; gap: 8px; }
figure { margin: 14px 0 0; }
figcaption { font-weight: 600; margin-bottom: 4px; }
svg { display: block; max-width: 100%; height: auto; }
svg.chart { width: 100%; }
svg text { font: 11px system-ui, -apple-system, "Segoe UI", Roboto, Arial, sans-serif; fill: var(--muted); }
table.tests { font-size: 13px; margin-top: 18px; }
table.tests td, table.tests th { padding: 3px 8px; }
.empty { margin-top: 24px; font-size: 17px; }
@media print {
  body { max-width: none; padding: 0; font-size: 12px; }
  section.student { break-before: page; border-top: none; padding-top: 0; }
  figure, tr { break-inside: avoid; }
  thead { display: table-header-group; }
  a { color: inherit; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
}
)";

// In the units of the viewBox, not in screen pixels. The margins hold the tick labels on the left,
// the grade letters on the right and the dates below, which leaves 862 by 202 for the plot.
constexpr double CHART_WIDTH = 940;
constexpr double CHART_HEIGHT = 250;
constexpr double LEFT = 44;
constexpr double RIGHT = 34;
constexpr double TOP = 14;
constexpr double BOTTOM = 34;
// With more tests than this the line is drawn without dots, and so without their titles. At 240
// tests the dots already stand only about 3.6 units apart.
constexpr std::size_t MOST_DOTS = 240;
// Changes of the bound past this number still get their line, but no label.
constexpr std::size_t MOST_BOUND_LABELS = 10;
constexpr int DATE_TICKS = 6;

// Quotes are escaped too, because the result is also used inside quoted attributes.
std::string escaped(std::string_view text) {
    std::string html;
    html.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                html += "&amp;";
                break;
            case '<':
                html += "&lt;";
                break;
            case '>':
                html += "&gt;";
                break;
            case '"':
                html += "&quot;";
                break;
            case '\'':
                html += "&#39;";
                break;
            default:
                html += c;
        }
    }
    return html;
}

// A recorded text as a page may show it.
std::string shown(std::string_view recorded) { return escaped(printable_text(recorded)); }

// A coordinate to a tenth, written without the cost of %f.
void append_tenths(std::string& text, double value) {
    // Rounded first and split afterwards: 12.34 becomes 123 and prints as 12.3. The sign is
    // written apart because the whole part of -0.3 is 0 and would lose it, and a value that rounds
    // to zero gets no sign.
    long long tenths = std::llround(value * 10);
    if (tenths < 0) {
        text += '-';
        tenths = -tenths;
    }
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, tenths / 10);
    // to_chars writes no closing null, so its end pointer gives the length.
    text.append(digits, written.ptr);
    text += '.';
    text += static_cast<char>('0' + tenths % 10);
}

std::string number(double value) {
    std::string text;
    append_tenths(text, value);
    return text;
}

std::string whole(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

// Maps a test's position and value to a chart's coordinates. `high` must be above `low`, since y
// divides by their difference; the callers use 0 to 100, or a top of at least 1 from round_top.
struct Plot {
    std::size_t count;
    double low;
    double high;

    double x(std::size_t index) const {
        const double width = CHART_WIDTH - LEFT - RIGHT;
        // Tests are spaced evenly whatever the time between them: three stand at 44, 475 and 906.
        // A single one goes in the middle, which also avoids dividing by zero.
        return count <= 1 ? LEFT + width / 2 : LEFT + width * static_cast<double>(index) / (count - 1);
    }

    double y(double value) const {
        const double clamped = std::clamp(value, low, high);
        // SVG counts y downwards, so the share is turned over: 75 on a scale of 0 to 100 lands at
        // 14 + 202 * 0.25 = 64.5. Values off the scale are held at its edge.
        return TOP + (CHART_HEIGHT - TOP - BOTTOM) * (1 - (clamped - low) / (high - low));
    }
};

// Gives the opening tag only; the caller adds the closing one. `kind` is the CSS class, and any
// other than "chart" keeps the picture from being stretched to the page's width.
std::string svg_open(const std::string& label, double width = CHART_WIDTH, double height = CHART_HEIGHT,
                     const char* kind = "chart") {
    return "<svg class=\"" + std::string(kind) + "\" viewBox=\"0 0 " + number(width) + " " + number(height) +
           "\" width=\"" + number(width) + "\" height=\"" + number(height) + "\" role=\"img\" aria-label=\"" +
           escaped(label) + "\" xmlns=\"http://www.w3.org/2000/svg\">";
}

// The text goes in unescaped. The callers pass numbers, dates, letters and fixed words; recorded
// text would have to go through shown first.
std::string text_at(double x, double y, const std::string& text, const char* anchor = "start") {
    return "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" text-anchor=\"" + anchor + "\">" + text + "</text>";
}

std::string line(double x1, double y1, double x2, double y2, const char* style) {
    return "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) + "\" y2=\"" + number(y2) +
           "\" " + style + "/>";
}

std::string start_of(const TestPoint& point) {
    return start_is_known(point.key) ? iso_time(wall_clock_time(point.key.start_seconds), ' ') : std::string();
}

std::string day_of(const TestPoint& point) {
    // Takes the first ten characters as the day, as tests_table takes the time from the twelfth
    // on, so both depend on the form that iso_time gives.
    return start_is_known(point.key) ? start_of(point).substr(0, 10) : std::string("unknown day");
}

// Dates under a few evenly spread tests.
std::string date_ticks(const std::vector<TestPoint>& points, const Plot& plot) {
    std::string svg;
    const std::size_t ticks = std::min<std::size_t>(points.size(), DATE_TICKS);
    for (std::size_t t = 0; t < ticks; ++t) {
        // Integer steps that always reach the first and the last test: eight tests with six ticks
        // mark positions 0, 1, 2, 4, 5 and 7. A single tick is set apart because the divisor would
        // be zero.
        const std::size_t index = ticks == 1 ? 0 : t * (points.size() - 1) / (ticks - 1);
        // The outer labels grow inwards, so that they do not run past the plot's ends.
        const char* anchor = ticks == 1 ? "middle" : t == 0 ? "start" : t + 1 == ticks ? "end" : "middle";
        svg +=
            line(plot.x(index), CHART_HEIGHT - BOTTOM, plot.x(index), CHART_HEIGHT - BOTTOM + 4, "stroke=\"#8a93a6\"");
        svg += text_at(plot.x(index), CHART_HEIGHT - BOTTOM + 17, day_of(points[index]), anchor);
    }
    return svg;
}

// Draws one value of every test as a line. The value comes from a plain function, so the
// percentage and score charts share this code.
std::string series(const std::vector<TestPoint>& points, const Plot& plot, double (*value)(const TestPoint&),
                   const char* colour) {
    std::string path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) {
            path += ' ';
        }
        append_tenths(path, plot.x(i));
        path += ',';
        append_tenths(path, plot.y(value(points[i])));
    }
    std::string svg = "<polyline fill=\"none\" stroke=\"" + std::string(colour) +
                      "\" stroke-width=\"2\" stroke-linejoin=\"round\" points=\"" + path + "\"/>";
    if (points.size() <= MOST_DOTS) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The title inside each circle is what a browser shows when the pointer rests on the
            // dot.
            svg += "<circle cx=\"" + number(plot.x(i)) + "\" cy=\"" + number(plot.y(value(points[i]))) +
                   "\" r=\"3.2\" fill=\"" + colour + "\"><title>" + day_of(points[i]) + ": " + whole(value(points[i])) +
                   "</title></circle>";
        }
    }
    return svg;
}

// Both ends belong to the band.
struct GradeBand {
    std::int32_t lowest;
    std::int32_t highest;
    char letter;
};

// The grades' bands, read off the drill's own grading so that they agree.
std::vector<GradeBand> grade_bands() {
    std::vector<GradeBand> bands;
    for (std::int32_t percent = 0; percent <= 100; ++percent) {
        char grade[GRADE_TEXT_CAPACITY];
        const char letter = letter_grade(percent, grade)[0];
        // Only the first character of the grade is compared, so a sign after the letter would not
        // start a new band. A letter that came back after another would open a second band, which
        // percent_chart allows for when it places the letters.
        if (bands.empty() || bands.back().letter != letter) {
            bands.push_back({percent, percent, letter});
        }
        bands.back().highest = percent;
    }
    return bands;
}

const char* band_colour(char letter) {
    switch (letter) {
        case 'A':
            return "#dcf1e2";
        case 'B':
            return "#e3eefb";
        case 'C':
            return "#fbf3d5";
        case 'D':
            return "#fde6d2";
        default:
            return "#fadcdc";
    }
}

double percent_of(const TestPoint& point) { return point.percent; }

double score_of(const TestPoint& point) { return point.score; }

std::string bound_marks(const std::vector<TestPoint>& points, const Plot& plot) {
    std::string svg;
    std::size_t labels = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // A mark is made only where the bound differs from the test before. The first test always
        // passes, so that the chart names the bound it starts with.
        if (i > 0 && points[i].factor_bound == points[i - 1].factor_bound) {
            continue;
        }
        const double x = plot.x(i);
        // The first test begins the chart rather than changing anything, so it gets a label but no
        // line.
        if (i > 0) {
            svg += line(x, TOP, x, CHART_HEIGHT - BOTTOM, "stroke=\"#6b7280\" stroke-dasharray=\"4 3\"");
        }
        if (labels++ < MOST_BOUND_LABELS) {
            // Later labels end four units to the left of their line, so that a change at the last
            // test stays inside the chart. The first label starts at the plot's left edge, even
            // where a lone test stands in the middle.
            const char* anchor = i == 0 || points.size() == 1 ? "start" : "end";
            const double shift = std::string(anchor) == "start" ? 4 : -4;
            svg += text_at(i == 0 ? LEFT + 4 : x + shift, TOP + 12, "bound " + std::to_string(points[i].factor_bound),
                           anchor);
        }
    }
    return svg;
}

std::string percent_chart(const std::vector<TestPoint>& points) {
    const Plot plot{points.size(), 0, 100};
    std::string svg = svg_open("Percentage of each test, with the grade bands");
    for (const GradeBand& band : grade_bands()) {
        // A band is drawn up to the start of the next one, or a gap of one percent would show
        // between them. One from 80 to 89 reaches 90, from y 54.4 up to 34.2. The band ending at
        // 100 stops at the top of the plot.
        const double top = plot.y(band.highest == 100 ? 100 : band.highest + 1);
        svg += "<rect x=\"" + number(LEFT) + "\" y=\"" + number(top) + "\" width=\"" +
               number(CHART_WIDTH - LEFT - RIGHT) + "\" height=\"" + number(plot.y(band.lowest) - top) + "\" fill=\"" +
               band_colour(band.letter) + "\"/>";
    }
    // Joins bands that share a letter, so that each letter is written once, halfway up its whole
    // range.
    std::map<char, std::pair<std::int32_t, std::int32_t>> letters;
    for (const GradeBand& band : grade_bands()) {
        // emplace leaves an entry that is already there alone and returns it, and the range is
        // then widened.
        auto [entry, added] = letters.emplace(band.letter, std::make_pair(band.lowest, band.highest));
        if (!added) {
            entry->second.first = std::min(entry->second.first, band.lowest);
            entry->second.second = std::max(entry->second.second, band.highest);
        }
    }
    for (const auto& [letter, range] : letters) {
        const double middle = (plot.y(range.first) + plot.y(range.second == 100 ? 100 : range.second + 1)) / 2;
        // A text's y is its baseline; four units down brings the small letters level with the
        // middle.
        svg += text_at(CHART_WIDTH - RIGHT + 8, middle + 4, std::string(1, letter));
    }
    // These ticks are written out here, unlike the bands, and do not move with the grading.
    for (const int tick : {0, 60, 70, 80, 90, 100}) {
        svg += text_at(LEFT - 6, plot.y(tick) + 4, std::to_string(tick) + "%", "end");
    }
    svg += line(LEFT, CHART_HEIGHT - BOTTOM, CHART_WIDTH - RIGHT, CHART_HEIGHT - BOTTOM, "stroke=\"#8a93a6\"");
    // SVG paints in the order written, so the bands must come first and the line after them, or it
    // would be covered.
    svg += bound_marks(points, plot);
    svg += series(points, plot, percent_of, "#1d4e9e");
    svg += date_ticks(points, plot);
    return svg + "</svg>";
}

// A round number at or above the value, for the top of a chart.
double round_top(double value) {
    // Also takes zero and below, where the logarithm has no use, and keeps the chart's top above
    // its bottom when every score is 0.
    if (value <= 1) {
        return 1;
    }
    // The power of ten at or below the value, then the first of 1, 2, 5 or 10 times it that is
    // enough: 37 has the power 10, passes over 10 and 20, and gives 50.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (const double step : {1.0, 2.0, 5.0, 10.0}) {
        if (value <= step * power) {
            return step * power;
        }
    }
    return 10 * power;
}

std::string score_chart(const std::vector<TestPoint>& points) {
    // Starts at zero, so the scale never lies below it; a negative score is drawn on the bottom
    // line.
    double highest = 0;
    for (const TestPoint& point : points) {
        highest = std::max(highest, static_cast<double>(point.score));
    }
    const Plot plot{points.size(), 0, round_top(highest)};
    std::string svg = svg_open("Timed score of each test");
    for (const double tick : {0.0, plot.high / 2, plot.high}) {
        char label[32];
        // %g leaves out needless zeros but keeps a half: a top of 5 gives the ticks 0, 2.5 and 5.
        std::snprintf(label, sizeof label, "%g", tick);
        svg += line(LEFT, plot.y(tick), CHART_WIDTH - RIGHT, plot.y(tick), "stroke=\"#e3e7ee\"");
        svg += text_at(LEFT - 6, plot.y(tick) + 4, label, "end");
    }
    svg += line(LEFT, CHART_HEIGHT - BOTTOM, CHART_WIDTH - RIGHT, CHART_HEIGHT - BOTTOM, "stroke=\"#8a93a6\"");
    svg += series(points, plot, score_of, "#2e7d4f");
    svg += date_ticks(points, plot);
    return svg + "</svg>";
}

// A cell of 11 in a step of 13 leaves a gap of 2 between days.
constexpr double CELL = 11;
constexpr double STEP = 13;
constexpr double CALENDAR_LEFT = 34;
constexpr double CALENDAR_TOP = 32;
// Seven rows of days, plus 32 above them for the year and month names and 12 below before the next
// year.
constexpr double YEAR_HEIGHT = 7 * STEP + 44;

const char* calendar_colour(int tests) {
    // The shades stand for none, one, two or three, and four or more tests.
    return tests == 0 ? "#ebedf0" : tests == 1 ? "#b5dc8f" : tests <= 3 ? "#6fbf63" : "#2a8a3c";
}

// Monday is 0 and Sunday 6. Day 0 gives 3, a Thursday. Adding 10 keeps the sum positive for days
// before it, where % gives a negative rest: day -1 gives 9 % 7 = 2, a Wednesday.
int monday_first_weekday(std::int64_t day) { return static_cast<int>(((day % 7) + 10) % 7); }

LocalTime start_of_day(std::int64_t day) { return wall_clock_time(day * 86400); }

double weeks_shown(std::int32_t year, int first_month, int last_month) {
    const std::int64_t first = day_number(year, first_month, 1);
    // The first day no longer shown; December has to go to January of the next year.
    const std::int64_t after = last_month == 12 ? day_number(year + 1, 1, 1) : day_number(year, last_month + 1, 1);
    // Whole weeks, rounded up, counting the empty cells before the first day. A month of 31 days
    // that starts on a Wednesday takes (31 + 2 + 6) / 7 = 5 columns. The division is done in
    // integers, before the cast.
    return static_cast<double>((after - first + monday_first_weekday(first) + 6) / 7);
}

// The months from `first` to `last` of one year, in week columns, each day
// shaded by the tests taken on it.
std::string calendar_year(std::int32_t year, int first_month, int last_month,
                          const std::map<std::int64_t, int>& tests_on, double top) {
    std::string svg = text_at(0, top + 12, std::to_string(year));
    const std::int64_t first = day_number(year, first_month, 1);
    const std::int64_t after = last_month == 12 ? day_number(year + 1, 1, 1) : day_number(year, last_month + 1, 1);
    // Cells left empty before the first day, so that each column starts on a Monday. From a
    // Wednesday the offset is 2, and the fifth day after it falls in column (5 + 2) / 7 = 1.
    const int offset = monday_first_weekday(first);
    // One entry for each row; the blank ones keep the labels from crowding.
    const char* weekdays[] = {"Mon", "", "Wed", "", "Fri", "", ""};
    for (int row = 0; row < 7; ++row) {
        svg += text_at(CALENDAR_LEFT - 4, top + CALENDAR_TOP + row * STEP + 9, weekdays[row], "end");
    }
    const char* months = MONTH_NAMES;
    for (int month = first_month; month <= last_month; ++month) {
        // The name stands over the column that holds the first of the month, even if that week
        // began in the month before.
        const std::int64_t week = (day_number(year, month, 1) - first + offset) / 7;
        // The names are three letters each in one run, so March is at offset 6.
        svg += text_at(CALENDAR_LEFT + week * STEP, top + CALENDAR_TOP - 6, std::string(months + 3 * (month - 1), 3));
    }
    for (std::int64_t day = first; day < after; ++day) {
        const std::int64_t week = (day - first + offset) / 7;
        const int row = monday_first_weekday(day);
        const auto found = tests_on.find(day);
        const int tests = found == tests_on.end() ? 0 : found->second;
        svg += "<rect x=\"" + number(CALENDAR_LEFT + week * STEP) + "\" y=\"" +
               number(top + CALENDAR_TOP + row * STEP) + "\" width=\"" + number(CELL) + "\" height=\"" + number(CELL) +
               "\" rx=\"2\" fill=\"" + calendar_colour(tests) + "\">";
        // Empty days carry no title, which keeps the page smaller.
        if (tests > 0) {
            svg += "<title>" + iso_date(day) + ": " + std::to_string(tests) + (tests == 1 ? " test" : " tests") +
                   "</title>";
        }
        svg += "</rect>";
    }
    return svg;
}

std::string calendar(const std::vector<TestPoint>& points) {
    // A sorted map, so its two ends are the first and the last day with a test.
    std::map<std::int64_t, int> tests_on;
    for (const TestPoint& point : points) {
        if (start_is_known(point.key)) {
            ++tests_on[day_number_of(point.key.start_seconds)];
        }
    }
    // Must come before the ends of the map are read, as an empty one has none.
    if (tests_on.empty()) {
        return "<p class=\"facts\">No test has a known day.</p>";
    }
    const LocalTime first = start_of_day(tests_on.begin()->first);
    const LocalTime last = start_of_day(tests_on.rbegin()->first);
    std::string years;
    double top = 0;
    double width = 0;
    // `top` moves on with each year and ends as the height of the whole picture. That height and
    // the widest year are known only now, so the opening tag is made after the years.
    for (std::int32_t year = first.year; year <= last.year; ++year, top += YEAR_HEIGHT) {
        // Only the outer years are cut short: tests from November to February show months 11 and
        // 12 of one year and 1 and 2 of the next.
        const int first_month = year == first.year ? first.month : 1;
        const int last_month = year == last.year ? last.month : 12;
        years += calendar_year(year, first_month, last_month, tests_on, top);
        width = std::max(width, CALENDAR_LEFT + STEP * weeks_shown(year, first_month, last_month) + 24);
    }
    return svg_open("Days on which tests were taken", width, top, "calendar") + years + "</svg>";
}

std::string small_trend(const StudentSummary& student) {
    if (student.recent_count == 0) {
        return {};
    }
    std::string path;
    std::string last_dot;
    for (std::size_t i = 0; i < student.recent_count; ++i) {
        // Spread from 4 to 76 in a box 80 wide; a single percentage goes to the middle, since the
        // divisor would be zero.
        const double x =
            student.recent_count == 1 ? 40 : 4 + 72.0 * static_cast<double>(i) / (student.recent_count - 1);
        // 100 percent lies at 2, 50 at 10 and 0 at 18, which leaves room for the dot at the edges.
        const double y = 18 - 16 * std::clamp(student.recent[i].second, 0, 100) / 100.0;
        path += (i > 0 ? " " : "") + number(x) + "," + number(y);
        // Overwritten on each pass, so only the last percentage keeps its dot.
        last_dot = "<circle cx=\"" + number(x) + "\" cy=\"" + number(y) + "\" r=\"2.2\" fill=\"#1d4e9e\"/>";
    }
    return "<svg viewBox=\"0 0 80 20\" width=\"80\" height=\"20\" role=\"img\" aria-label=\"last percentages: " +
           trend_text(student, false) +
           "\" xmlns=\"http://www.w3.org/2000/svg\"><polyline fill=\"none\" stroke=\"#1d4e9e\" stroke-width=\"1.6\" "
           "points=\"" +
           path + "\"/>" + last_dot + "</svg>";
}

// The page goes out in pieces as it is made, so that a large class's page is
// never held whole.
class Page {
public:
    // Holds a reference, so the writer must outlive the page.
    explicit Page(const PageWriter& write) : write_(write) {}
    // Sends what is left in the buffer; without it the end of the page would be lost.
    ~Page() { flush(); }
    // A copy would hold the same waiting text and send it a second time.
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    Page& operator<<(std::string_view text) {
        text_.append(text);
        // Checked after the whole text is added, so a piece may be larger than PIECE, for example
        // when a long chart arrives at once.
        if (text_.size() >= PIECE) {
            flush();
        }
        return *this;
    }

    void flush() {
        write_(text_);
        text_.clear();
    }

private:
    static constexpr std::size_t PIECE = 64 * 1024;
    const PageWriter& write_;
    std::string text_;
};

// Puts the text in as it is, because some cells hold markup such as the small trend; recorded text
// has to be escaped by the caller.
std::string cell(const std::string& text, bool numeric = false) {
    return numeric ? "<td class=\"n\">" + text + "</td>" : "<td>" + text + "</td>";
}

// The dash for an unknown day is an entity, so the result must not be escaped again.
std::string day_text(const std::optional<std::int64_t>& day) { return day ? iso_date(*day) : "&ndash;"; }

void overview(Page& page, const std::vector<const StudentSummary*>& students) {
    page << "<section><h2>Class overview</h2><table><thead><tr><th>Student</th><th class=\"n\">Tests</th><th>First "
            "day</th><th>Last day</th><th class=\"n\">Last</th><th>Grade</th><th class=\"n\">Best</th><th "
            "class=\"n\">Mean</th><th class=\"n\">Best score</th><th class=\"n\">Bound</th><th>Trend</th></tr>"
            "</thead><tbody>";
    for (std::size_t i = 0; i < students.size(); ++i) {
        const StudentSummary& student = *students[i];
        // The number must match the one write_html_page gives to student_section, or the link
        // leads nowhere.
        page << "<tr><td class=\"name\"><a href=\"#student-" << std::to_string(i + 1) << "\">" << shown(student.name)
             << "</a></td>" << cell(std::to_string(student.tests), true) << cell(day_text(student.first_day))
             << cell(day_text(student.last_day)) << cell(std::to_string(student.last_percent) + "%", true)
             << cell(shown(student.last_grade)) << cell(std::to_string(student.best_percent) + "%", true)
             << cell(one_decimal(student.mean_percent()) + "%", true) << cell(std::to_string(student.best_score), true)
             << cell(std::to_string(student.last_factor_bound), true) << cell(small_trend(student)) << "</tr>";
    }
    page << "</tbody></table></section>";
}

void tests_table(Page& page, const std::vector<TestPoint>& points) {
    page << "<table class=\"tests\"><thead><tr><th class=\"n\">#</th><th>Day</th><th>Start</th><th "
            "class=\"n\">Seconds</th><th class=\"n\">Bound</th><th class=\"n\">Right</th><th "
            "class=\"n\">Percent</th><th>Grade</th><th class=\"n\">Score</th></tr></thead><tbody>";
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TestPoint& point = points[i];
        // Skips the ten characters of the day and the blank after them.
        const std::string start = start_is_known(point.key) ? start_of(point).substr(11) : "&ndash;";
        char row[512];
        // The strings behind the c_str calls are temporaries that live until this statement ends,
        // which is long enough for snprintf.
        const int length = std::snprintf(
            row, sizeof row,
            "<tr><td class=\"n\">%zu</td><td>%s</td><td>%s</td><td class=\"n\">%s</td><td class=\"n\">%d</td>"
            "<td class=\"n\">%d of %d</td><td class=\"n\">%d%%</td><td>%s</td><td class=\"n\">%d</td></tr>",
            i + 1, day_of(point).c_str(), start.c_str(), plain_decimal(point.elapsed_time).c_str(), point.factor_bound,
            point.correct_count, point.problems, point.percent, shown(point.grade_text).c_str(), point.score);
        // snprintf returns the length the whole row would take, which can be more than the buffer
        // holds, so the view is limited to what was written.
        page << std::string_view(row, static_cast<std::size_t>(std::min<int>(length, sizeof row - 1)));
    }
    page << "</tbody></table>";
}

void student_section(Page& page, const StudentSummary& student, std::size_t number_in_class) {
    // Left out where no test has a known day. The last day falls back to the first, so the
    // sentence is complete if only one is set.
    const std::string from_to = student.first_day ? ", from " + iso_date(*student.first_day) + " to " +
                                                        iso_date(student.last_day.value_or(*student.first_day))
                                                  : std::string();
    page << "<section class=\"student\" id=\"student-" << std::to_string(number_in_class) << "\"><h2>"
         << shown(student.name) << "</h2><p class=\"facts\">" << std::to_string(student.tests)
         << (student.tests == 1 ? " test" : " tests") << from_to << "; last " << std::to_string(student.last_percent)
         << "% (" << shown(student.last_grade) << "), best " << std::to_string(student.best_percent) << "%, mean "
         << one_decimal(student.mean_percent()) << "%, best timed score " << std::to_string(student.best_score)
         << ".</p><div class=\"charts\"><figure><figcaption>Percentage of each test</figcaption>"
         << percent_chart(student.points) << "</figure><figure><figcaption>Timed score</figcaption>"
         << score_chart(student.points) << "</figure><figure><figcaption>Days practised</figcaption>"
         << calendar(student.points) << "</figure></div>";
    tests_table(page, student.points);
    page << "</section>";
}

std::string made_on(CalendarTime made_at) {
    std::tm local{};
    // If the local time cannot be had, the footer simply names no day.
    if (!to_local_time(made_at, local)) {
        return {};
    }
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0.
    std::snprintf(text, sizeof text, " on %04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

std::string file_list(const std::vector<std::string>& files) {
    std::string list;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // The name "-" stands for standard input and is spelled out for the reader.
        list += (i > 0 ? ", " : "") + shown(files[i] == "-" ? "standard input" : files[i]);
    }
    return list;
}

// The two endings bring their own blanks and punctuation; only a count of exactly 1 takes the
// first, so 0 reads as "0 tests".
std::string counted(std::size_t count, const char* one, const char* more) {
    return std::to_string(count) + (count == 1 ? one : more);
}

}  // namespace

void write_html_page(const StudentBook& students, const std::vector<std::string>& files, CalendarTime made_at,
                     const PageWriter& write) {
    // Added up before anything is written, because the title at the top already gives the total.
    std::size_t tests = 0;
    for (const auto& entry : students) {
        tests += static_cast<std::size_t>(entry.second.tests);
    }
    // Pointers to the summaries in `students`, which must stay unchanged until the page is done.
    const std::vector<const StudentSummary*> sorted = by_name(students);
    const std::string what = counted(sorted.size(), " student, ", " students, ") + counted(tests, " test", " tests");
    Page page(write);
    page << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
            "content=\"width=device-width, initial-scale=1\"><title>Test records: "
         << what << "</title><style>" << STYLE << "</style></head><body><header><h1>Multiplication and division "
         << "tests</h1><p>" << what << ", from " << file_list(files) << "</p></header>";
    if (sorted.empty()) {
        page << "<p class=\"empty\">No tests were found.</p>";
    } else {
        overview(page, sorted);
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            student_section(page, *sorted[i], i + 1);
        }
    }
    // The rest of the text leaves when `page` is destroyed at the return, so the writer gets its
    // last call then.
    page << "<footer>Made by quorvil-report " << PROGRAM_VERSION << made_on(made_at) << ".</footer></body></html>\n";
}
