#include "report/views/page/facts_section.h"

#include <algorithm>
#include <unordered_map>

#include "records/fact_history.h"
#include "report/views/page/html_text.h"
#include "report/views/rows/test_rows.h"
#include "report/views/text/number_text.h"

namespace {

// Longer lists are left to the facts rows of CSV and JSON lines; fewer are
// printed, so that a student prints on one page.
constexpr std::size_t LISTED = 12;
constexpr std::size_t LISTED_ON_PAPER = 4;
static_assert(LISTED_ON_PAPER == 4, "the page's style prints the first four items of a list");

struct StateLook {
    const char* css_class;
    const char* mark;
};

StateLook look_of(FactState state) {
    // The word for the state doubles as the CSS class, so changing the word also changes which
    // style rule applies.
    return {state_word(state), state == FactState::missed ? "✗" : state == FactState::slow ? "~" : "✓"};
}

// What decided a state, in words: "slow" beside a median well within the
// limit is no contradiction once it is said that one of the last answers
// took longer.
std::string state_told(FactState state, std::int64_t fluent_tenths) {
    std::string limit;
    append_seconds_in_tenths(fluent_tenths, limit);
    // The number comes from the constant, so the legend follows when the count of recent answers
    // changes.
    const std::string last = std::to_string(RECENT_ANSWERS);
    switch (state) {
        case FactState::missed:
            return "missed: wrong in one of its last " + last + " answers";
        case FactState::slow:
            return "slow: right its last " + last + " times, but not each within " + limit + " s";
        default:
            return "fluent: right within " + limit + " s its last " + last + " times";
    }
}

// The counts, short as a tooltip of every cell of a grid must be; sign
// slips only where there are some.
std::string counts_text(const FactRow& row) {
    std::string text = std::to_string(row.counts.wrong) + " of " + std::to_string(row.counts.asked) + " wrong";
    if (row.counts.sign_slips > 0) {
        text += ", " + counted(row.counts.sign_slips, " sign slip", " sign slips");
    }
    return text + ", median " + seconds_to_a_tenth(row.counts.median_hundredths) + " s";
}

// A share as a whole percent, halves up; 0 of nothing.
std::int64_t whole_percent(std::int64_t part, std::int64_t whole) {
    // Adding half of the whole before dividing does the rounding: 1 of 8 gives (100 + 4) / 8 = 13,
    // where 12.5 would otherwise be cut to 12. The zero case also keeps the division from failing.
    return whole == 0 ? 0 : (100 * part + whole / 2) / whole;
}

// What a fact needs: of a student, where it stands, the grid's legend
// telling what decided it; of the class, how many students have it to
// practise, and how often the class got it wrong.
std::string need_text(const FactRow& row, const Diagnosis& diagnosis, bool of_a_student) {
    if (of_a_student) {
        return std::string(state_word(row.state)) + "; " + counts_text(row);
    }
    const std::int64_t percent = whole_percent(row.counts.wrong, row.counts.asked);
    return std::to_string(row.practising) + " of " + std::to_string(diagnosis.students) +
           (diagnosis.students == 1 ? " student" : " students") + " to practise; " + std::to_string(percent) +
           "% of answers wrong (" + counts_text(row) + ")";
}

// A class's cell is shaded by the share of its students who have the fact
// to practise.
const char* class_shade(const FactRow& row, const Diagnosis& diagnosis) {
    if (row.practising == 0) {
        return state_word(FactState::fluent);
    }
    const std::int64_t quarters = 4 * row.practising / std::max<std::int64_t>(diagnosis.students, 1);
    return quarters < 1 ? "need-some" : quarters < 2 ? "need-many" : "need-most";
}

// Only multiplication counts, because division facts have a list of their own. The right factor is
// enough, as the grid looks facts up with the larger factor there. The result is 0 when no
// multiplication was asked, and then no grid is drawn.
std::uint32_t largest_factor(const Diagnosis& diagnosis) {
    std::uint32_t largest = 0;
    for (const FactRow& row : diagnosis.facts) {
        if (row.fact.operation == '*') {
            largest = std::max(largest, row.fact.right);
        }
    }
    return largest;
}

void grid(BufferedOutput& page, const Diagnosis& diagnosis, std::uint32_t side, bool of_a_student,
          std::int64_t fluent_tenths, const std::string& whose) {
    std::unordered_map<Fact, const FactRow*, FactHash> rows;
    for (const FactRow& row : diagnosis.facts) {
        rows[row.fact] = &row;
    }
    page << "<div class=\"grid wide\" tabindex=\"0\" role=\"region\" aria-label=\"Multiplication facts of "
         << shown(whose)
         << "\"><table class=\"grid\"><caption>Multiplication facts</caption><thead><tr><th "
            "scope=\"col\">×</th>";
    for (std::uint32_t right = 1; right <= side; ++right) {
        page << "<th scope=\"col\">" << std::to_string(right) << "</th>";
    }
    // A cell's and a row's end are left to the browser, as HTML has it: the
    // grids were the larger part of a class's page.
    page << "</tr></thead><tbody>";
    for (std::uint32_t left = 1; left <= side; ++left) {
        page << "<tr><th scope=\"row\">" << std::to_string(left);
        for (std::uint32_t right = 1; right <= side; ++right) {
            const Fact fact{'*', std::min(left, right), std::max(left, right)};
            const auto found = rows.find(fact);
            // 8 * 3 is the fact 3 * 8: below the diagonal a cell shows its
            // mark, and its mirror above it the figures.
            const bool mirrored = left > right;
            const std::string name = std::to_string(left) + " * " + std::to_string(right);
            if (found == rows.end()) {
                page << (mirrored ? std::string("<td class=\"not-asked\">·")
                                  : "<td class=\"not-asked\" title=\"" + name + ": not asked\">·");
                continue;
            }
            const FactRow& row = *found->second;
            const StateLook look = look_of(row.state);
            // A fluent fact, the most of a grid practised, is the style's
            // own look of a cell.
            const std::string shade = of_a_student ? look.css_class : class_shade(row, diagnosis);
            page << "<td" << (shade == state_word(FactState::fluent) ? std::string() : " class=\"" + shade + "\"");
            if (!mirrored) {
                page << " tabindex=\"0\" title=\"" << name << ": " << need_text(row, diagnosis, of_a_student) << "\"";
            }
            page << ">"
                 << (of_a_student          ? std::string(look.mark)
                     : row.practising == 0 ? std::string("✓")
                                           : std::to_string(row.practising));
        }
    }
    page << "</tbody></table><p class=\"legend\">";
    if (of_a_student) {
        page << "✓ " << state_told(FactState::fluent, fluent_tenths) << "; ~ "
             << state_told(FactState::slow, fluent_tenths) << "; ✗ " << state_told(FactState::missed, fluent_tenths)
             << "; · not asked";
    } else {
        page << "the number of students with the fact to practise, darker where more of the class has it; ✓ none, · "
                "not asked";
    }
    page << ". A fact's figures are in its cell on or above the diagonal: 3 * 8 is also 8 * 3";
    page << "</p></div>";
}

// What a list of `count` leaves out: on the screen, and on paper.
void items_left_out(BufferedOutput& page, std::size_t count) {
    // Screen and paper show different numbers of items, so each has its own remainder. Of 15
    // facts, the screen shows 12 and "and 3 more", paper 4 and "and 11 more"; of 7, only paper
    // needs the note.
    if (count > LISTED) {
        page << "<li class=\"on-screen\">and " << std::to_string(count - LISTED) << " more</li>";
    }
    if (count > LISTED_ON_PAPER) {
        page << "<li class=\"on-paper\">and " << std::to_string(count - LISTED_ON_PAPER) << " more</li>";
    }
}

// A list of facts, of a `kind` that the page's printing tells apart.
void fact_list(BufferedOutput& page, const std::vector<const FactRow*>& rows, const char* kind, const char* heading,
               const char* none, const Diagnosis& diagnosis, bool of_a_student) {
    page << "<div class=\"fact-list " << kind << "\"><h3>" << heading << "</h3>";
    if (rows.empty()) {
        page << "<p>" << none << "</p></div>";
        return;
    }
    page << "<ul>";
    for (std::size_t i = 0; i < std::min(LISTED, rows.size()); ++i) {
        const FactRow& row = *rows[i];
        if (of_a_student) {
            const StateLook look = look_of(row.state);
            page << "<li><span class=\"mark " << look.css_class << "\">" << look.mark << "</span> ";
        } else {
            page << "<li><span class=\"mark " << class_shade(row, diagnosis) << "\">"
                 << (row.practising == 0 ? std::string("✓") : std::to_string(row.practising)) << "</span> ";
        }
        page << fact_text(row.fact) << ": " << need_text(row, diagnosis, of_a_student) << "</li>";
    }
    items_left_out(page, rows.size());
    page << "</ul></div>";
}

// The facts forgiven, and the day each left the review list.
void forgiven_list(BufferedOutput& page, const Diagnosis& diagnosis, std::int64_t fluent_tenths) {
    if (diagnosis.forgiven.empty()) {
        return;
    }
    std::string limit;
    append_seconds_in_tenths(fluent_tenths, limit);
    page << "<div class=\"fact-list forgiven\"><h3>Forgiven</h3><p class=\"legend\">Missed or slow, then right within "
         << limit << " s " << std::to_string(RECENT_ANSWERS)
         << " times in a row: the drill no longer draws them for review.</p><ul>";
    for (std::size_t i = 0; i < std::min(LISTED, diagnosis.forgiven.size()); ++i) {
        const FactRow& row = diagnosis.facts[diagnosis.forgiven[i].fact];
        page << "<li>" << fact_text(row.fact) << ": left the review list on "
             << day_of_start(diagnosis.forgiven[i].start_seconds) << "</li>";
    }
    items_left_out(page, diagnosis.forgiven.size());
    page << "</ul></div>";
}

// Whether the facts missed are getting answered: the share of the problems
// drawn for review that were right, test by test.
void review_table(BufferedOutput& page, const Diagnosis& diagnosis, const std::string& whose) {
    // Without a reviewed test the whole table is left out, heading included.
    if (diagnosis.reviewed_tests.empty()) {
        return;
    }
    page << "<div class=\"wide review\" tabindex=\"0\" role=\"region\" aria-label=\"Problems drawn for review, "
         << shown(whose)
         << "\"><table><caption>Problems drawn for review, test by test</caption><thead><tr>"
            "<th>Test</th><th class=\"n\">Reviewed</th><th class=\"n\">Right</th><th class=\"n\">Share</th>"
            "</tr></thead><tbody>";
    for (const ReviewedTest& test : diagnosis.reviewed_tests) {
        const std::int64_t percent = whole_percent(test.right, test.asked);
        page << "<tr><td>"
             << (start_is_known({test.start_seconds, 0}) ? iso_time(wall_clock_time(test.start_seconds), ' ')
                                                         : std::string("unknown"))
             << "</td><td class=\"n\">" << std::to_string(test.asked) << "</td><td class=\"n\">"
             << std::to_string(test.right) << "</td><td class=\"n\">" << std::to_string(percent) << "%</td></tr>";
    }
    page << "</tbody></table></div>";
}

}  // namespace

// The page's part for what a student's answers, or the class's, tell: a
// grid of the multiplication facts up to the largest factor practised, and
// beside it the facts to practise, the division facts and the sign slips.
// Of a student, also the facts forgiven and how the reviews went; a class's
// facts are no student's to review.
// A fact's state is told in words, by its last answers and the fluency
// limit, `fluent_tenths`; the regions are named for `whose` they are.
void facts_section(BufferedOutput& page, const Diagnosis& diagnosis, bool of_a_student, std::int64_t fluent_tenths,
                   const std::string& whose) {
    page << "<div class=\"diagnosis\"><p class=\"facts\">" << std::to_string(diagnosis.tests_answered)
         << (diagnosis.tests_answered == 1 ? " test" : " tests") << " with answers";
    if (diagnosis.tests_not_diagnosed > 0) {
        page << "; " << std::to_string(diagnosis.tests_not_diagnosed)
             << " not diagnosed (recorded before answers were kept)";
    }
    page << ".</p>";
    // With no facts there is nothing to draw or list; the outer element is closed here because the
    // return skips the closing at the end.
    if (diagnosis.facts.empty()) {
        page << "</div>";
        return;
    }
    page << "<div class=\"facts-beside\">";
    // A student's grid reaches the largest factor that student has met. A class's uses the usual
    // bound, so that a few students with larger factors do not stretch it for everyone.
    const std::uint32_t side = of_a_student ? largest_factor(diagnosis) : diagnosis.usual_bound;
    // A side of 0 means there is nothing to draw, and one above LARGEST_GRID is too large; the
    // lists below are written either way.
    const bool gridded = side > 0 && side <= LARGEST_GRID;
    if (gridded) {
        grid(page, diagnosis, side, of_a_student, fluent_tenths, whose);
    }
    // Turns indices into pointers to the rows, keeping the order that the diagnosis gave them.
    const auto rows_at = [&](const std::vector<std::size_t>& indices) {
        std::vector<const FactRow*> rows;
        for (const std::size_t index : indices) {
            rows.push_back(&diagnosis.facts[index]);
        }
        return rows;
    };
    const std::vector<const FactRow*> practise = rows_at(diagnosis.to_practise);
    const std::vector<const FactRow*> slips = rows_at(diagnosis.sign_slipped);
    std::vector<const FactRow*> division;
    std::vector<const FactRow*> beyond;
    for (const FactRow& row : diagnosis.facts) {
        // Division facts have no cell in the multiplication grid, so they are collected for a list
        // of their own.
        if (row.fact.operation == '/') {
            // Facts outside a class's grid would otherwise go unseen there, so those that somebody
            // has to practise are listed. A student's grid already reaches the largest factor, and
            // without a grid there is no edge to be beyond.
            division.push_back(&row);
        } else if (!of_a_student && gridded && row.fact.right > side && row.practising > 0) {
            beyond.push_back(&row);
        }
    }
    // These two lists were collected in the order of the diagnosis's rows, so they are sorted
    // before fact_list cuts them to their first items.
    sort_by_need(division, of_a_student);
    sort_by_need(beyond, of_a_student);
    page << "<div class=\"fact-lists\">";
    fact_list(page, practise, "practise", "To practise first", "None: every fact answered is fluent.", diagnosis,
              of_a_student);
    if (!beyond.empty()) {
        // The heading is a temporary string that lives until the call returns, which is long
        // enough because fact_list only writes it out. The text for an empty list is blank, as
        // this list is known to have rows.
        fact_list(page, beyond, "beyond",
                  ("Beyond the grid of " + std::to_string(side) + ", which most of the class practises within").c_str(),
                  "", diagnosis, false);
    }
    fact_list(page, division, "division", "Division facts", "No division was asked.", diagnosis, of_a_student);
    fact_list(page, slips, "slips", "Sign slips", "None: every wrong answer was wrong in its number.", diagnosis,
              of_a_student);
    if (of_a_student) {
        forgiven_list(page, diagnosis, fluent_tenths);
    }
    // Closes the lists and the element that sets them beside the grid; the review table then
    // follows below both, still inside the diagnosis.
    page << "</div></div>";
    if (of_a_student) {
        review_table(page, diagnosis, whose);
    }
    page << "</div>";
}
