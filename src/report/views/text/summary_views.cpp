#include "report/views/text/summary_views.h"

#include <algorithm>
#include <cstdio>

#include "report/views/rows/test_rows.h"
#include "report/views/text/aligned_table.h"
#include "report/views/text/display_text.h"
#include "report/views/text/number_text.h"

namespace {

// Caps the whole name column, the " *" mark included, so a marked name keeps at most 28 columns
// for itself.
constexpr std::size_t LONGEST_NAME_SHOWN = 30;
// A year of seconds, to a tenth, takes 10; the exact sum of anything longer
// is in the rows.
constexpr std::size_t LONGEST_SECONDS_TOTAL = 12;

using Align = AlignedTable::Align;

std::string day_or_dash(const std::optional<std::int64_t>& day) { return day ? iso_date(*day) : "-"; }

std::string percent_text(std::int32_t percent) { return std::to_string(percent) + "%"; }

}  // namespace

// Those who need attention, headed "Needs attention", each with why, and a
// blank line; nothing where nobody does.
void write_attention(const AttentionList& attention_list, BufferedOutput& output) {
    const std::vector<AttentionNeeded>& needed = attention_list.named;
    if (needed.empty()) {
        return;
    }
    output << "Needs attention\n";
    for (const AttentionNeeded& attention : needed) {
        output << "  " << printable_text(attention.student->name) << ": " << reasons_text(attention) << "\n";
    }
    if (attention_list.more > 0) {
        output << "  and " << std::to_string(attention_list.more) << " more\n";
    }
    output << "\n";
}

std::string trend_text(const StudentSummary& student, bool sparkline) {
    constexpr const char* BARS[] = {"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
    std::string trend;
    for (std::size_t i = 0; i < student.recent.size(); ++i) {
        // The clamp keeps the index below inside the eight bars. Percentages written as numbers
        // are not clamped.
        const std::int32_t percent = std::clamp(student.recent[i].second, 0, 100);
        if (sparkline) {
            // Scales 0 to 100 onto the bars 0 to 7, the added 50 rounding to the nearest: 7 gives
            // 99 / 100 = 0, 8 gives 106 / 100 = 1, and 100 gives 750 / 100 = 7.
            trend += BARS[(percent * 7 + 50) / 100];
        } else {
            trend += (i > 0 ? " " : "") + std::to_string(student.recent[i].second);
        }
    }
    return trend;
}

namespace {

// These two are floors for the fitting below: a name or trend column is not squeezed under them,
// though it may be narrower when its widest content is.
constexpr std::size_t SHORTEST_NAME_SHOWN = 12;
constexpr std::size_t NARROWEST_TREND = 10;
// The width sums count this many columns between neighbouring cells.
constexpr std::size_t GAP = 2;

// The columns between the name and the trend, each with its cell of a
// student; those not `narrow` go where the width does not hold them all.
struct TableColumn {
    const char* heading;
    AlignedTable::Align align;
    bool narrow;
    std::string (*cell)(const StudentSummary& student);
    bool shown_without_tests;  // else blank for a student of a roster with none
};

// Listed in the order they are printed. The lambdas capture nothing, which lets them convert to
// the plain function pointer in `cell`, so a cell can depend only on its student.
const TableColumn MIDDLE_COLUMNS[] = {
    {"Tests", Align::right, true, [](const StudentSummary& s) { return std::to_string(s.tests); }, true},
    {"First day", Align::left, false, [](const StudentSummary& s) { return day_or_dash(s.first_day); }, true},
    {"Last day", Align::left, true, [](const StudentSummary& s) { return day_or_dash(s.last_day); }, true},
    {"Last", Align::right, true, [](const StudentSummary& s) { return percent_text(s.last_percent); }, false},
    {"Grade", Align::left, true, [](const StudentSummary& s) { return std::string(s.last_grade); }, false},
    {"Best", Align::right, true, [](const StudentSummary& s) { return percent_text(s.best_percent); }, false},
    {"Mean", Align::right, true, [](const StudentSummary& s) { return one_decimal(s.mean_percent()) + "%"; }, false},
    {"Best score", Align::right, false, [](const StudentSummary& s) { return std::to_string(s.best_score); }, false},
    {"Bound", Align::right, true, [](const StudentSummary& s) { return std::to_string(s.last_factor_bound); }, false},
};

// The most recent of a trend that fit in `columns`: bars, or whole
// percentages.
std::string fitted_trend(const StudentSummary& student, bool sparkline, std::size_t columns) {
    std::string trend = trend_text(student, sparkline);
    if (sparkline) {
        // Each bar is three bytes of UTF-8 and one column wide, so cutting by multiples of three
        // never splits a character. Twelve bars in 10 columns are 36 bytes against 30, and the
        // first 6 bytes, the two oldest bars, go.
        const std::size_t BAR_BYTES = 3;
        return trend.size() > columns * BAR_BYTES ? trend.substr(trend.size() - columns * BAR_BYTES) : trend;
    }
    // Drops whole numbers from the front until the rest fits: "90 85 100" in 6 columns becomes "85
    // 100". A number left alone stays even if it is wider than the column.
    while (trend.size() > columns && trend.find(' ') != std::string::npos) {
        trend.erase(0, trend.find(' ') + 1);
    }
    return trend;
}

// Columns the middle takes, with the gaps between all of the row's cells.
std::size_t middle_width(const std::vector<const StudentSummary*>& students, bool narrow_only) {
    std::size_t width = GAP;  // after the name
    for (const TableColumn& column : MIDDLE_COLUMNS) {
        if (narrow_only && !column.narrow) {
            continue;
        }
        std::size_t widest = display_width(column.heading);
        // Cells are measured even for students without tests, whose row may leave them blank, so
        // the sum can come out too wide but not too narrow.
        for (const StudentSummary* student : students) {
            widest = std::max(widest, display_width(column.cell(*student)));
        }
        width += widest + GAP;
    }
    return width;
}

}  // namespace

// The class view: one row per student, sorted by name, within `width`
// columns: where all of them do not fit, the first day and the best timed
// score are left out, long names shortened and trends cut to the most
// recent. Trends are drawn as sparklines where the terminal shows UTF-8,
// and written as numbers elsewhere.
void write_class_table(const StudentBook& students, bool sparklines, std::size_t width, BufferedOutput& output) {
    const std::vector<const StudentSummary*> sorted = by_name(students);
    std::size_t widest_name = display_width("Student");
    std::size_t widest_trend = display_width("Trend");
    bool any_not_on_roster = false;
    for (const StudentSummary* student : sorted) {
        // The 2 is room for the " *" that marks a student who is not on the roster.
        widest_name =
            std::max(widest_name, display_width(printable_text(student->name)) + (student->not_on_roster ? 2 : 0));
        widest_trend = std::max(widest_trend, display_width(trend_text(*student, sparklines)));
        any_not_on_roster = any_not_on_roster || student->not_on_roster;
    }
    widest_name = std::min(widest_name, LONGEST_NAME_SHOWN);
    // Every column where the width holds them with names and trends not cut
    // too short, else the narrow ones.
    const std::size_t least_name = std::min(widest_name, SHORTEST_NAME_SHOWN);
    const std::size_t least_trend = std::min(widest_trend, NARROWEST_TREND);
    // With names up to 20 columns and trends up to 16, the floors are 12 and 10. A full middle of
    // 60 then needs 82 columns, so a width of 80 takes the narrow set.
    const bool narrow = middle_width(sorted, false) + least_name + least_trend > width;
    const std::size_t middle = middle_width(sorted, narrow);
    // The widths are unsigned, so each subtraction is guarded; a middle wider than the table would
    // otherwise wrap to a huge room.
    const std::size_t room = width > middle ? width - middle : 0;
    // The name takes what it wants short of the least trend, and the trend gets the rest. With a
    // room of 28, a widest name of 24 and a least trend of 10, the name gets 18 and the trend 10.
    // The floors win over the width, so a very small width gives longer lines.
    const std::size_t name_columns =
        std::max(least_name, std::min(widest_name, room > least_trend ? room - least_trend : 0));
    const std::size_t trend_columns = std::max(least_trend, room > name_columns ? room - name_columns : 0);

    // One alignment per cell: this loop, the heading and the student rows must pass over columns
    // by the same test, or cells would fall under the wrong heading.
    std::vector<Align> alignments{Align::left};
    for (const TableColumn& column : MIDDLE_COLUMNS) {
        if (!narrow || column.narrow) {
            alignments.push_back(column.align);
        }
    }
    alignments.push_back(Align::left);
    const auto make_row = [&](std::size_t row, std::vector<std::string>& cells) {
        if (row == 0) {
            cells.emplace_back("Student");
            for (const TableColumn& column : MIDDLE_COLUMNS) {
                if (!narrow || column.narrow) {
                    cells.emplace_back(column.heading);
                }
            }
            cells.emplace_back("Trend");
            return;
        }
        // Row 0 is the heading, so students start at row 1; this is why one more row than there
        // are students is asked for.
        const StudentSummary& student = *sorted[row - 1];
        const std::string mark = student.not_on_roster ? " *" : "";
        // The name column is at least as wide as the smaller of "Student" and the 12-column floor,
        // so taking off the two columns of the mark cannot wrap below zero.
        cells.push_back(shortened(printable_text(student.name), name_columns - mark.size()) + mark);
        for (const TableColumn& column : MIDDLE_COLUMNS) {
            if (!narrow || column.narrow) {
                cells.push_back(student.tests > 0 || column.shown_without_tests ? column.cell(student) : "");
            }
        }
        cells.push_back(student.tests > 0 ? fitted_trend(student, sparklines, trend_columns) : "no tests");
    };
    AlignedTable::write(alignments, sorted.size() + 1, make_row, output);
    if (any_not_on_roster) {
        output << "* not on the roster\n";
    }
}

void write_student_totals(const StudentBook& students, BufferedOutput& output) {
    const std::vector<const StudentSummary*> sorted = by_name(students);
    const auto make_row = [&](std::size_t row, std::vector<std::string>& cells) {
        if (row == 0) {
            cells = {"Student", "Tests", "Right", "Problems", "Mean", "Best score", "Seconds"};
            return;
        }
        const StudentSummary& student = *sorted[row - 1];
        // These follow the order of the heading cells above and of the alignments below; a new
        // total has to be added in all three places.
        cells = {printable_text(student.name),
                 std::to_string(student.tests),
                 std::to_string(student.correct_sum),
                 std::to_string(student.problems_sum),
                 one_decimal(student.mean_percent()) + "%",
                 std::to_string(student.best_score),
                 student.elapsed_sum.text_within(LONGEST_SECONDS_TOTAL)};
    };
    AlignedTable::write(
        {Align::left, Align::right, Align::right, Align::right, Align::right, Align::right, Align::right},
        sorted.size() + 1, make_row, output);
}
