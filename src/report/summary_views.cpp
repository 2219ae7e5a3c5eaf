/*
 * Lays out the summaries of students as text tables for the terminal. Both tables walk the
 * students in the order that by_name gives, turn each figure into a text cell and leave the widths
 * to AlignedTable. The class table also draws each student's recent percentages, through the same
 * trend text that other views can ask for.
 */
#include "report/summary_views.h"

#include <algorithm>
#include <cstdio>

#include "report/aligned_table.h"
#include "report/display_text.h"
#include "report/number_text.h"
#include "report/test_rows.h"

namespace {

constexpr std::size_t LONGEST_NAME_SHOWN = 30;

using Align = AlignedTable::Align;

std::string day_or_dash(const std::optional<std::int64_t>& day) { return day ? iso_date(*day) : "-"; }

std::string percent_text(std::int32_t percent) { return std::to_string(percent) + "%"; }

}  // namespace

std::string trend_text(const StudentSummary& student, bool sparkline) {
    constexpr const char* BARS[] = {"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
    std::string trend;
    for (std::size_t i = 0; i < student.recent_count; ++i) {
        // Clamping keeps the index into BARS within its eight entries; the numbers written instead
        // of bars are not clamped.
        const std::int32_t percent = std::clamp(student.recent[i].second, 0, 100);
        if (sparkline) {
            // Rounds to the nearest of the steps 0 to 7: 0 gives 0, 50 gives 400 / 100 = 4, and
            // 100 gives 750 / 100 = 7.
            trend += BARS[(percent * 7 + 50) / 100];
        } else {
            trend += (i > 0 ? " " : "") + std::to_string(student.recent[i].second);
        }
    }
    return trend;
}

std::string class_table(const StudentBook& students, bool sparklines) {
    AlignedTable table({Align::left, Align::right, Align::left, Align::left, Align::right, Align::left, Align::right,
                        Align::right, Align::right, Align::right, Align::left});
    table.add_row(
        {"Student", "Tests", "First day", "Last day", "Last", "Grade", "Best", "Mean", "Best score", "Bound", "Trend"});
    bool any_not_on_roster = false;
    for (const StudentSummary* student : by_name(students)) {
        std::string name = shortened(printable_text(student->name), LONGEST_NAME_SHOWN);
        // The mark is added after the shortening, so a long name cannot cut it off. The flag
        // brings in the footnote only when some row has the mark.
        if (student->not_on_roster) {
            name += " *";
            any_not_on_roster = true;
        }
        // A student without tests has no figures to show, so the row is filled with dashes and
        // blanks, keeping the eleven cells of the heading.
        if (student->tests == 0) {
            table.add_row({name, "0", "-", "-", "", "", "", "", "", "", "no tests"});
            continue;
        }
        table.add_row({name, std::to_string(student->tests), day_or_dash(student->first_day),
                       day_or_dash(student->last_day), percent_text(student->last_percent), student->last_grade,
                       percent_text(student->best_percent), one_decimal(student->mean_percent()) + "%",
                       std::to_string(student->best_score), std::to_string(student->last_factor_bound),
                       trend_text(*student, sparklines)});
    }
    return table.text() + (any_not_on_roster ? "* not on the roster\n" : "");
}

std::string student_totals(const StudentBook& students) {
    AlignedTable table(
        {Align::left, Align::right, Align::right, Align::right, Align::right, Align::right, Align::right});
    table.add_row({"Student", "Tests", "Right", "Problems", "Mean", "Best score", "Seconds"});
    for (const StudentSummary* student : by_name(students)) {
        // The name is written in full here, unlike in the class table.
        table.add_row({printable_text(student->name), std::to_string(student->tests),
                       std::to_string(student->correct_sum), std::to_string(student->problems_sum),
                       one_decimal(student->mean_percent()) + "%", std::to_string(student->best_score),
                       student->elapsed_sum.text()});
    }
    return table.text();
}
