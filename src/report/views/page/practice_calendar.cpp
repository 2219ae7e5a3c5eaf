#include "report/views/page/practice_calendar.h"

#include <algorithm>
#include <map>
#include <set>

#include "records/local_time.h"
#include "records/time_stamp.h"
#include "report/views/page/svg_drawing.h"
#include "report/views/rows/test_rows.h"
#include "report/views/text/number_text.h"

namespace {

constexpr double CELL = 15;
constexpr double STEP = 17;
constexpr double CALENDAR_LEFT = 34;
constexpr double CALENDAR_TOP = 32;
// Seven rows of 17 make 119; the other 44 are the 32 above the rows and 12 below them.
constexpr double YEAR_HEIGHT = 7 * STEP + 44;
constexpr double RUN_GAP = 2 * STEP;
constexpr double RIGHT_MARGIN = 24;

// Keeps the count to two characters; the cell's title still gives the exact number.
std::string count_text(int tests) { return tests > 9 ? "9+" : std::to_string(tests); }

// The row of a day, Monday being 0: day 0 gives 10 % 7 = 3, a Thursday. Adding 10 keeps the sum
// positive for earlier days, whose remainder can be as low as -6: day -1 gives 9 % 7 = 2.
int monday_first_weekday(std::int64_t day) { return static_cast<int>(((day % 7) + 10) % 7); }

std::int64_t first_day_after(std::int32_t year, int month) {
    return month == 12 ? day_number(year + 1, 1, 1) : day_number(year, month + 1, 1);
}

struct MonthRun {
    std::int32_t year;
    int first_month;
    int last_month;
};

// A period drawn whole at most this long; of more months practised, only
// the last are drawn.
constexpr int MOST_MONTHS_DRAWN = 12;
constexpr std::size_t LAST_MONTHS_DRAWN = 12;

// Numbers the months without a break between years, so that they can be subtracted and counted
// through: March 2024 is 2024 * 12 + 2 = 24290, and 24290 / 12 and 24290 % 12 + 1 give back 2024
// and 3.
int month_index(std::int64_t day) {
    const LocalTime time = wall_clock_time(day * 86400);
    return time.year * 12 + time.month - 1;
}

// The months of the period and those practised, in runs of months that
// follow each other in a year.
std::vector<MonthRun> month_runs(const TestsOnDay& tests_on, const std::optional<DayPeriod>& period) {
    std::set<std::pair<std::int32_t, int>> months;
    for (const auto& [day, tests] : tests_on) {
        const LocalTime time = wall_clock_time(day * 86400);
        months.insert({time.year, time.month});
    }
    // Both ends count, so a difference of 11 is twelve months and still drawn whole; a longer
    // period adds no months of its own.
    if (period && month_index(period->last) - month_index(period->first) < MOST_MONTHS_DRAWN) {
        for (int month = month_index(period->first); month <= month_index(period->last); ++month) {
            months.insert({month / 12, month % 12 + 1});
        }
    }
    // Years of practice draw their last months, so that the page still opens.
    while (months.size() > LAST_MONTHS_DRAWN && months.size() > static_cast<std::size_t>(MOST_MONTHS_DRAWN)) {
        // The set is ordered by year, then month, so the first entry is the oldest.
        months.erase(months.begin());
    }
    std::vector<MonthRun> runs;
    for (const auto& [year, month] : months) {
        if (!runs.empty() && runs.back().year == year && runs.back().last_month + 1 == month) {
            runs.back().last_month = month;
        } else {
            runs.push_back({year, month, month});
        }
    }
    return runs;
}

// The columns a run takes, rounded up and counting the empty days before its first: 31 days from a
// Sunday take (31 + 6 + 6) / 7 = 6.
double weeks_in(const MonthRun& run) {
    const std::int64_t first = day_number(run.year, run.first_month, 1);
    const std::int64_t after = first_day_after(run.year, run.last_month);
    return static_cast<double>((after - first + monday_first_weekday(first) + 6) / 7);
}

std::string weekday_labels(double top) {
    std::string svg;
    const char* weekdays[] = {"Mon", "Wed", "Fri"};
    for (int row = 0; row < 3; ++row) {
        svg += text_at(CALENDAR_LEFT - 4, top + CALENDAR_TOP + 2 * row * STEP + 11, weekdays[row], "end");
    }
    return svg;
}

// The days drawn so far: the days of the period as a dashed stroke along
// each weekday's row, each level of shading as one path over them, and the
// counts as one text whose every character has its own place, so that a day
// costs little more than its figures. Each day's tests, with their day, are
// in the table beneath.
struct DayCells {
    std::string period;
    std::string once;
    std::string more;
    std::string counts;
    std::string count_xs;
    std::string count_ys;
};

// Days side by side in a row from the one at `x`, as a stroke as wide as a
// day is long; the style dashes it into days.
void add_days(double x, double y, double length, std::string& path) {
    append_move(x, y + CELL / 2, path);
    path += 'h';
    append_tenths(length, path);
}

void add_square(double x, double y, std::string& path) { add_days(x, y, CELL, path); }

void add_place(double x, double y, DayCells& cells) {
    if (!cells.count_xs.empty()) {
        cells.count_xs += ' ';
        cells.count_ys += ' ';
    }
    append_tenths(x, cells.count_xs);
    append_tenths(y, cells.count_ys);
}

// A day's level of shading, which the page's style colours; the count is
// written in the cell too, each character of a count of two a little to
// each side of the middle.
void add_day(double x, double y, int tests, DayCells& cells) {
    if (tests == 0) {
        return;
    }
    add_square(x, y, tests == 1 ? cells.once : cells.more);
    const std::string count = count_text(tests);
    const double middle = x + CELL / 2;
    const double half_glyph = count.size() > 1 ? 3.2 : 0;
    for (std::size_t i = 0; i < count.size(); ++i) {
        add_place(middle + (i == 0 ? -half_glyph : half_glyph), y + CELL - 3.5, cells);
    }
    cells.counts += count;
}

std::string path_element(const char* attributes, const std::string& d) {
    return d.empty() ? std::string() : std::string("<path") + attributes + " d=\"" + d + "\"/>";
}

// A run of months in week columns from `left`.
std::string month_run(const MonthRun& run, const TestsOnDay& tests_on, double left, double top, DayCells& cells) {
    std::string svg;
    const std::int64_t first = day_number(run.year, run.first_month, 1);
    const std::int64_t after = first_day_after(run.year, run.last_month);
    const int offset = monday_first_weekday(first);
    for (int month = run.first_month; month <= run.last_month; ++month) {
        const std::int64_t week = (day_number(run.year, month, 1) - first + offset) / 7;
        svg += text_at(left + week * STEP, top + CALENDAR_TOP - 6, std::string(MONTH_NAMES + 3 * (month - 1), 3));
    }
    const auto week_of = [&](std::int64_t day) { return (day - first + offset) / 7; };
    for (int weekday = 0; weekday < 7; ++weekday) {
        const std::int64_t first_on = first + (weekday - offset + 7) % 7;
        const std::int64_t last_on = after - 1 - (monday_first_weekday(after - 1) - weekday + 7) % 7;
        if (first_on <= last_on) {
            add_days(left + week_of(first_on) * STEP, top + CALENDAR_TOP + weekday * STEP,
                     (week_of(last_on) - week_of(first_on)) * STEP + CELL, cells.period);
        }
    }
    for (auto day = tests_on.lower_bound(first); day != tests_on.end() && day->first < after; ++day) {
        add_day(left + week_of(day->first) * STEP, top + CALENDAR_TOP + monday_first_weekday(day->first) * STEP,
                day->second, cells);
    }
    return svg;
}

}  // namespace

TestsOnDay tests_on_days(const std::vector<TestPoint>& points) {
    TestsOnDay tests_on;
    for (const TestPoint& point : points) {
        if (start_is_known(point.key)) {
            ++tests_on[day_number_of(point.key.start_seconds)];
        }
    }
    return tests_on;
}

// The days a student practised, a row of weeks for each year, shaded by
// the tests taken on each day. Every month of the report's period is drawn,
// so that a gap shows as a gap; a period longer than two years draws only
// the months practised, runs of them side by side, so that the drawing
// grows with the tests and not with the years between them.
std::string practice_calendar(const std::vector<TestPoint>& points, const std::optional<DayPeriod>& period) {
    const TestsOnDay tests_on = tests_on_days(points);
    if (tests_on.empty()) {
        return "<p class=\"facts\">No test has a known day.</p>";
    }
    const std::vector<MonthRun> runs = month_runs(tests_on, period);
    std::size_t months_drawn = 0;
    for (const MonthRun& run : runs) {
        months_drawn += static_cast<std::size_t>(run.last_month - run.first_month + 1);
    }
    std::string years;
    DayCells cells;
    double top = -YEAR_HEIGHT;
    double left = 0;
    double width = 0;
    std::int32_t year_drawn = 0;
    for (const MonthRun& run : runs) {
        if (top < 0 || run.year != year_drawn) {
            top += YEAR_HEIGHT;
            left = CALENDAR_LEFT;
            year_drawn = run.year;
            years += text_at(0, top + 12, std::to_string(run.year)) + weekday_labels(top);
        }
        years += month_run(run, tests_on, left, top, cells);
        left += STEP * weeks_in(run);
        width = std::max(width, left + RIGHT_MARGIN);
        left += RUN_GAP;
    }
    const std::string note =
        months_drawn == LAST_MONTHS_DRAWN &&
                runs.front().year * 12 + runs.front().first_month - 1 > month_index(tests_on.begin()->first)
            ? "<p class=\"facts\">The last " + std::to_string(LAST_MONTHS_DRAWN) + " months practised.</p>"
            : std::string();
    return note + svg_open("Days on which tests were taken", width, top + YEAR_HEIGHT, "calendar") + years +
           path_element("", cells.period) + path_element(" class=\"t1\"", cells.once) +
           path_element(" class=\"t2\"", cells.more) + "<text class=\"count\" x=\"" + cells.count_xs + "\" y=\"" +
           cells.count_ys + "\">" + cells.counts + "</text></svg>";
}
