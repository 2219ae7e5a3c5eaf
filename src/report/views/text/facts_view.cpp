/*
 * Writes a plain text report of which facts students should practise, one section per student and
 * an optional one for the class. Each section is put together as a string from small helpers, one
 * for each line or table, and then sent to the output. The lists in a diagnosis hold indexes into
 * its facts, so the helpers look each row up there before printing it. Lists show at most
 * FACTS_SHOWN entries and then say that there are more. Long lists pass through a wrapper that
 * breaks only between items, which works because blanks inside an item are swapped for a marker
 * first.
 */
#include "report/views/text/facts_view.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "records/local_time.h"
#include "report/views/rows/test_rows.h"
#include "report/views/text/aligned_table.h"
#include "report/views/text/display_text.h"
#include "report/views/text/number_text.h"
#include "report/views/text/summary_views.h"

namespace {

using Align = AlignedTable::Align;

// A whole of 0 gives 0.0% instead of a division by zero; 1 of 3 gives 33.3%.
std::string percent_of(std::int64_t part, std::int64_t whole) {
    return one_decimal(whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole)) + "%";
}

// With nothing asked there is no rate or median to show, so the line ends early. A median of 245
// hundredths is written as 2.5 s, halves going up.
std::string operation_line(const char* operation, const FactCounts& counts) {
    if (counts.asked == 0) {
        return std::string("  ") + operation + ": no answers\n";
    }
    return std::string("  ") + operation + ": " + counted(counts.asked, " answer, ", " answers, ") +
           std::to_string(counts.wrong) + " wrong (" + percent_of(counts.wrong, counts.asked) + "), median " +
           seconds_to_a_tenth(counts.median_hundredths) + " s\n";
}

// A blank within an item of a list, where a line is never broken.
constexpr char KEPT_BLANK = '\x1f';

// Hides an item's blanks from the search for breaks in wrapped, which turns them back once the
// lines are set.
std::string item(std::string text) {
    std::replace(text.begin(), text.end(), ' ', KEPT_BLANK);
    return text;
}

// A line of the view, which begins with two blanks, broken between its
// words to fit `columns`, the lines it goes on to indented further.
std::string wrapped(const std::string& line, std::size_t columns) {
    std::string text = "  ";
    std::size_t width = 2;
    // Starts past the line's own two blanks, which text already holds.
    for (std::size_t at = 2; at < line.size();) {
        std::size_t end = line.find(' ', at);
        end = end == std::string::npos ? line.size() : end;
        const std::string word = line.substr(at, end - at);
        const std::size_t word_width = display_width(word);
        // A width above 2 means a word already stands on the line, so the first word never causes
        // a break. At 80 columns with 74 used, a word of 5 fits exactly (74 + 1 + 5); with 75 used
        // it goes to the next line. A word wider than the line is kept whole.
        if (width > 2 && width + 1 + word_width > columns) {
            text += "\n    ";
            width = 4;
        } else if (width > 2) {
            text += ' ';
            ++width;
        }
        text += word;
        width += word_width;
        at = end + 1;
    }
    std::replace(text.begin(), text.end(), KEPT_BLANK, ' ');
    return text + "\n";
}

// The day a forgiven fact left the review list.
std::string forgiven_line(const Diagnosis& diagnosis, std::size_t columns) {
    // An empty string adds no line at all to the section.
    if (diagnosis.forgiven.empty()) {
        return {};
    }
    std::string text = "  Forgiven:";
    for (std::size_t i = 0; i < std::min(FACTS_SHOWN, diagnosis.forgiven.size()); ++i) {
        const FactRow& row = diagnosis.facts[diagnosis.forgiven[i].fact];
        // The last item shown takes no comma, since ", and more" brings its own. The other commas
        // go inside the item, so that a break can't part them from it.
        const bool last = i + 1 == std::min(FACTS_SHOWN, diagnosis.forgiven.size());
        text += " " + item(fact_text(row.fact) + " on " + day_of_start(diagnosis.forgiven[i].start_seconds) +
                           (last ? "" : ","));
    }
    return wrapped(text + (diagnosis.forgiven.size() > FACTS_SHOWN ? ", and more" : ""), columns);
}

// A student's facts with why each is there; the class's with how many of
// its students have each to practise.
std::string practise_table(const Diagnosis& diagnosis, bool of_a_student) {
    // Returns before the table is made, so no headings stand over an empty list.
    if (diagnosis.to_practise.empty()) {
        return "  To practise: none; every fact answered is fluent.\n";
    }
    // Five alignments for the five cells of every row below; a cell added to the rows needs one
    // here too.
    AlignedTable table({Align::left, Align::right, Align::right, Align::right, Align::left});
    table.add_row({"Fact", "Asked", "Wrong", "Median s", of_a_student ? "Why" : "Students"});
    const std::size_t shown = std::min(FACTS_SHOWN, diagnosis.to_practise.size());
    for (std::size_t i = 0; i < shown; ++i) {
        const FactRow& row = diagnosis.facts[diagnosis.to_practise[i]];
        // For a class this reads like "3 of 20 to practise", out of all students in the diagnosis.
        const std::string why = of_a_student ? std::string(state_word(row.state))
                                             : std::to_string(row.practising) + " of " +
                                                   std::to_string(diagnosis.students) + " to practise";
        const std::string wrong = std::to_string(row.counts.wrong);
        table.add_row({fact_text(row.fact), std::to_string(row.counts.asked),
                       of_a_student ? wrong : wrong + " (" + percent_of(row.counts.wrong, row.counts.asked) + ")",
                       seconds_to_a_tenth(row.counts.median_hundredths), why});
    }
    std::string text = of_a_student ? "  To practise first, the review list today:\n"
                                    : "  To practise first, by the students who have each to practise:\n";
    const std::string rows = table.text();
    // Indents the finished table line by line. This relies on every row ending in a line break:
    // without one, find would give npos, end + 1 would wrap to 0 and the loop would start over.
    for (std::size_t start = 0; start < rows.size();) {
        const std::size_t end = rows.find('\n', start);
        text += "    " + rows.substr(start, end - start + 1);
        start = end + 1;
    }
    // Counts from to_practise_count, not from the list's length: 14 with 10 shown gives "and 4
    // more".
    if (diagnosis.to_practise_count > shown) {
        text += "    and " + std::to_string(diagnosis.to_practise_count - shown) + " more\n";
    }
    return text;
}

// Adds up both operations, then names the facts that slipped, each with its own number of slips.
std::string sign_slips_line(const Diagnosis& diagnosis, std::size_t columns) {
    const std::int64_t wrong = diagnosis.multiplication.wrong + diagnosis.division.wrong;
    const std::int64_t slips = diagnosis.multiplication.sign_slips + diagnosis.division.sign_slips;
    if (slips == 0) {
        return "  Sign slips: none\n";
    }
    const std::vector<std::size_t>& slipped = diagnosis.sign_slipped;
    std::string text = "  Sign slips: " + std::to_string(slips) + " of " +
                       counted(wrong, " wrong answer", " wrong answers") + " had the right number with the wrong sign:";
    for (std::size_t i = 0; i < std::min(FACTS_SHOWN, slipped.size()); ++i) {
        const FactRow& row = diagnosis.facts[slipped[i]];
        const bool last = i + 1 == std::min(FACTS_SHOWN, slipped.size());
        text +=
            " " + item(fact_text(row.fact) + " (" + std::to_string(row.counts.sign_slips) + ")" + (last ? "" : ","));
    }
    return wrapped(text + (slipped.size() > FACTS_SHOWN ? ", and more" : ""), columns);
}

// With 5 answered and 2 not diagnosed both parts appear, joined by a comma; with 0 and 2 only the
// second does; with neither the line still says "0 with answers".
std::string tests_line(const Diagnosis& diagnosis, bool of_a_student) {
    std::string text = "  Tests: ";
    if (diagnosis.tests_answered > 0 || diagnosis.tests_not_diagnosed == 0) {
        text += std::to_string(diagnosis.tests_answered) + " with answers";
        if (!of_a_student) {
            text += " by " + counted(diagnosis.students, " student", " students");
        }
    }
    if (diagnosis.tests_not_diagnosed > 0) {
        text += (diagnosis.tests_answered > 0 ? ", " : "") + std::to_string(diagnosis.tests_not_diagnosed) +
                " not diagnosed (recorded before answers were kept)";
    }
    return text + "\n";
}

// A student's facts to practise are those the drill's review draws from.
std::string section(const std::string& heading, const Diagnosis& diagnosis, bool of_a_student, std::size_t columns) {
    std::string text = heading + "\n" + tests_line(diagnosis, of_a_student);
    // Without answers the heading and the tests line are the whole section.
    if (diagnosis.multiplication.asked + diagnosis.division.asked == 0) {
        return text;
    }
    return text + practise_table(diagnosis, of_a_student) +
           (of_a_student ? forgiven_line(diagnosis, columns) : std::string()) + sign_slips_line(diagnosis, columns) +
           operation_line("Multiplication", diagnosis.multiplication) + operation_line("Division", diagnosis.division);
}

}  // namespace

// The facts view: for each student, then for the class where it is given,
// the facts to practise first, the sign slips, and multiplication against
// division.
// Students come in the table's order, and lines of lists are broken between
// items to fit `columns`, 0 for a file or a pipe, which fits 80.
void write_facts_view(const StudentDiagnoses& diagnoses, const StudentBook& students, const Diagnosis* whole_class,
                      std::size_t columns, BufferedOutput& output) {
    const std::size_t width = columns == 0 ? NARROWEST_TABLE : columns;
    bool first = true;
    // Puts a blank line before each section but the first, so both loops below must write through
    // it.
    const auto write = [&](const Diagnosis& student) {
        output << (first ? "" : "\n") << section(printable_text(student.name), student, true, width);
        first = false;
    };
    // The table's order, then any student with answers alone.
    std::unordered_set<std::string> listed;
    // A student for whom diagnose_named gives nothing is passed over and stays out of listed.
    for (const StudentSummary* summary : by_name(students)) {
        if (const std::optional<Diagnosis> student = diagnoses.diagnose_named(summary->name)) {
            write(*student);
            listed.insert(summary->name);
        }
    }
    // Goes over every diagnosis and writes those whose names the first loop did not, so that no
    // student appears twice.
    for (std::size_t i = 0; i < diagnoses.size(); ++i) {
        if (listed.count(diagnoses.name_of(i)) == 0) {
            write(diagnoses.diagnose(i));
        }
    }
    // A null whole_class leaves the class section out.
    if (whole_class != nullptr) {
        output << "\n"
               << section("The class: " + counted(static_cast<std::int64_t>(diagnoses.size()), " student", " students"),
                          *whole_class, false, width);
    }
}
