// The whole report as one page that needs nothing else: inline styles and
// SVG charts, no script, nothing fetched, fit for printing with one student
// to a page. Every recorded text is escaped.
// The page is handed to `write` piece by piece.

#include "report/views/page/html_page.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "build_config.h"
#include "platform/calendar_clock.h"
#include "report/views/page/facts_section.h"
#include "report/views/page/html_text.h"
#include "report/views/page/page_style.h"
#include "report/views/page/page_tables.h"
#include "report/views/page/percent_chart.h"
#include "report/views/page/practice_calendar.h"
#include "report/views/page/score_chart.h"
#include "report/views/rows/test_rows.h"
#include "report/views/text/number_text.h"

namespace {

// A drawing that a narrow screen scrolls rather than shrinks below its
// text's legible size, in a region named for whose it is.
std::string chart_box(const std::string& drawing, const char* label, const std::string& whose) {
    // Only `whose` goes through shown() here. `label` is put into the attribute as it stands, so
    // callers pass plain literals, and `drawing` is markup already and must not be escaped again.
    // The tabindex lets a reader without a mouse focus the box and scroll it by keyboard.
    return "<div class=\"chart-box\" tabindex=\"0\" role=\"region\" aria-label=\"" + std::string(label) + ", " +
           shown(whose) + "\">" + drawing + "</div>";
}

// What a parent asks, in plain words: how often, how many facts known and
// to practise, and which way the results go.
std::string in_plain_words(const StudentSummary& student, const Diagnosis* diagnosis) {
    const std::size_t days = tests_on_days(student.points).size();
    std::string words = "Practised on " + counted(static_cast<std::int64_t>(days), " day", " days") + ".";
    // Without a diagnosis, or with one that holds no facts, the sentence is left out rather than
    // telling of 0 facts known. The facts counted are of every operation, not only those in the
    // multiplication grid.
    if (diagnosis != nullptr && !diagnosis->facts.empty()) {
        const auto known = std::count_if(diagnosis->facts.begin(), diagnosis->facts.end(),
                                         [](const FactRow& row) { return row.state == FactState::fluent; });
        words += " Knows " + counted(known, " fact", " facts") + " well (fluent); " +
                 std::to_string(diagnosis->to_practise_count) + " to practise.";
    }
    if (const std::optional<ResultsTrend> trend = results_trend(student)) {
        std::string told = results_told(*trend);
        // The first letter is overwritten whatever it was, so this depends on results_told()
        // giving a text that is not empty and begins with an "r". A change of its wording must be
        // matched here.
        told[0] = 'R';  // it begins a sentence of its own
        words += " " + told + ".";
    }
    return words;
}

// Writes one student's section: summary line, plain words, three charts, facts, then the table of
// tests. `number_in_class` counts from 1 in the order of by_name() and becomes the section's id,
// which the links of attention_list() point to. `diagnosis` may be null.
void student_section(BufferedOutput& page, const StudentSummary& student, const Diagnosis* diagnosis,
                     const PageContent& content, std::size_t number_in_class, const std::optional<DayPeriod>& period) {
    // Two names may look alike: their regions are told apart by number.
    const std::string whose = student.name + " (student " + std::to_string(number_in_class) + ")";
    // Without a first day the phrase is dropped whole; with a first day but no last one, the first
    // stands for both ends.
    const std::string from_to = student.first_day ? ", from " + iso_date(*student.first_day) + " to " +
                                                        iso_date(student.last_day.value_or(*student.first_day))
                                                  : std::string();
    page << "<section class=\"student\" id=\"student-" << std::to_string(number_in_class) << "\"><h2>"
         << shown_name(student.name) << "</h2><p class=\"facts\">" << std::to_string(student.tests)
         << (student.tests == 1 ? " test" : " tests") << from_to << "; last " << std::to_string(student.last_percent)
         << "% (" << shown(student.last_grade) << "), best " << std::to_string(student.best_percent) << "%, mean "
         << one_decimal(student.mean_percent()) << "%, best timed score " << std::to_string(student.best_score)
         << ".</p><p class=\"plain\">" << shown(in_plain_words(student, diagnosis))
         << "</p><p class=\"back\"><a href=\"#overview\">Back to the class overview</a></p><div "
            "class=\"charts\"><figure><figcaption>Percentage of each test</figcaption>"
         << chart_box(percent_chart(student.points), "Percentage of each test", whose)
         << "</figure><figure class=\"score\"><figcaption>Timed score: right answers times the percentage, divided "
            "by the seconds taken</figcaption>"
         << chart_box(score_chart(student.points), "Timed score", whose)
         << "</figure><figure><figcaption>Days practised</figcaption>"
         << chart_box(practice_calendar(student.points, period), "Days practised", whose) << "</figure></div>";
    // A null diagnosis drops the heading too. One without facts still gets it, as facts_section()
    // then tells how many tests had answers before it stops.
    if (diagnosis != nullptr) {
        page << "<h3>Facts</h3>";
        facts_section(page, *diagnosis, true, content.fluent_tenths, whose);
    }
    tests_table(page, whose, student.points, content.sources);
    page << "</section>";
}

// Gives an empty text where the local time can't be had, so that the footer's sentence still reads
// whole, without a day.
std::string made_on(CalendarTime made_at) {
    std::tm local{};
    if (!to_local_time(made_at, local)) {
        return {};
    }
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01. A year of four
    // digits makes 14 characters, well within the buffer, and snprintf would cut a longer text
    // rather than overrun it.
    char text[32];
    std::snprintf(text, sizeof text, " on %04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

std::string file_list(const std::vector<std::string>& files) {
    std::string list;
    for (std::size_t i = 0; i < files.size(); ++i) {
        list += (i > 0 ? ", " : "") + shown(files[i] == "-" ? "standard input" : files[i]);
    }
    return list;
}

// From the first day any student practised to the last.
std::optional<DayPeriod> period_of(const StudentBook& students) {
    // The first student with both days sets the period and each later one can only widen it: days
    // 10 to 14 and then 12 to 20 give 10 to 20. Students without days are passed over, and where
    // nobody has any the result stays empty.
    std::optional<DayPeriod> period;
    for (const auto& [key, student] : students) {
        if (student.first_day && student.last_day) {
            period = period ? DayPeriod{std::min<std::int64_t>(period->first, *student.first_day),
                                        std::max<std::int64_t>(period->last, *student.last_day)}
                            : DayPeriod{*student.first_day, *student.last_day};
        }
    }
    return period;
}

// Those who need attention first, each linked to their section where the
// page `has_sections` and they have one.
void attention_list(BufferedOutput& page, const AttentionList& attention_list, bool has_sections) {
    const std::vector<AttentionNeeded>& needed = attention_list.named;
    if (needed.empty()) {
        return;
    }
    // The list may hold more than are to be printed; those cut off here are added to the count at
    // the end.
    const std::size_t named = std::min(needed.size(), ATTENTION_NAMED);
    page << "<section class=\"attention\"><h2>Needs attention</h2><ul>";
    for (std::size_t i = 0; i < named; ++i) {
        const AttentionNeeded& attention = needed[i];
        // The bdi element keeps a name written from right to left from reordering the text around
        // it. The name is escaped before the tags are put round it, so `name` is markup from here
        // on.
        const std::string name = "<bdi>" + shown(attention.student->name) + "</bdi>";
        // `place` counts from 0 and the section ids from 1, hence the + 1. It must be the
        // student's index in the same by_name() order that write_html_page() numbers sections by,
        // or the link leads to another student. A student without tests has no section to link to.
        page << "<li>"
             << (has_sections && attention.student->tests > 0
                     ? "<a href=\"#student-" + std::to_string(attention.place + 1) + "\">" + name + "</a>"
                     : name)
             << ": " << shown(reasons_text(attention)) << "</li>";
    }
    // With 12 in the list, 10 of them printed and `more` at 5, this tells of 7. `named` is never
    // above the list's size, so the unsigned subtraction can't wrap.
    if (const std::size_t more = attention_list.more + needed.size() - named; more > 0) {
        page << "<li>and " << std::to_string(more) << " more</li>";
    }
    page << "</ul></section>";
}

// Of too many students for one page, those the overview shows: those who
// need attention first, then the others in the overview's order.
std::vector<const StudentSummary*> students_shown(const std::vector<const StudentSummary*>& sorted,
                                                  const AttentionList& attention) {
    std::vector<const StudentSummary*> shown_first;
    std::set<const StudentSummary*> taken;
    for (const AttentionNeeded& needed : attention.named) {
        shown_first.push_back(needed.student);
        taken.insert(needed.student);
    }
    // `taken` holds only those from the attention list and isn't added to here, which suffices as
    // long as `sorted` has each student once.
    for (std::size_t i = 0; i < sorted.size() && shown_first.size() < MOST_STUDENTS_SHOWN; ++i) {
        if (taken.count(sorted[i]) == 0) {
            shown_first.push_back(sorted[i]);
        }
    }
    // The attention list alone may exceed the limit, as the first loop doesn't check it. The min
    // matters as well: resizing a shorter list up to the limit would fill it with null pointers.
    shown_first.resize(std::min(shown_first.size(), MOST_STUDENTS_SHOWN));
    return shown_first;
}

}  // namespace

// Writes the page from top to bottom in one pass: totals, header, attention list, overview, class
// facts, shared chart drawings, student sections, footer. Nothing written can be changed later, so
// whatever an earlier part tells, such as the totals, is worked out beforehand.
void write_html_page(const PageContent& content, CalendarTime made_at, const PieceWriter& write) {
    const StudentBook& students = content.students;
    std::size_t tests = 0;
    std::int64_t tested = 0;
    for (const auto& entry : students) {
        tests += static_cast<std::size_t>(entry.second.tests);
        // Only students with a test are counted in the heading, so the overview may list more
        // students than the heading tells of.
        tested += entry.second.tests > 0 ? 1 : 0;
    }
    // Students of a roster without tests are listed, but make no section.
    const std::vector<const StudentSummary*> sorted = by_name(students);
    // The leading space is part of the text, so that it can be appended both to the totals and to
    // "No tests were found", and adds nothing when there is no choice.
    const std::string chosen = content.chosen.empty() ? std::string() : " " + content.chosen;
    const std::string what = counted(tested, " student, ", " students, ") +
                             counted(static_cast<std::int64_t>(tests), " test", " tests") + chosen;
    const std::string heading = content.title.empty() ? "Multiplication and division tests" : content.title;
    // Keeps a reference to `write` and flushes what is left when it goes out of scope, so the
    // page's end may reach `write` only as this function returns.
    BufferedOutput page(write);
    page << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
            "content=\"width=device-width, initial-scale=1\"><title>"
         << shown(content.title.empty() ? "Test records" : content.title) << ": " << shown(what) << "</title><style>"
         << PAGE_STYLE << "</style>" << PAGE_ICON
         << "</head><body><a class=\"skip\" href=\"#overview\">Skip to the class overview</a><header><h1>"
         << shown(heading) << "</h1><p>" << shown(what) << ", from " << file_list(content.files)
         << "</p></header><main>";
    // Empty means no students at all; a roster whose students have no tests still gets the
    // overview below.
    if (sorted.empty()) {
        page << "<p class=\"empty\">No tests were found" << shown(chosen) << ".</p>";
    } else {
        const bool too_many = sorted.size() > MOST_STUDENTS_SHOWN;
        if (too_many) {
            page << "<p class=\"empty\">" << std::to_string(sorted.size())
                 << " students are too many for one page: it shows the overview of "
                 << std::to_string(MOST_STUDENTS_SHOWN)
                 << ", those who need attention first, and no student's own part. Every test is in the CSV, the JSON "
                    "lines and the spreadsheet of the report.</p>";
        }
        // Without sections the names are printed plain, as a link would have no target.
        attention_list(page, content.attention, !too_many);
        // Taken over all students and handed to each section, so that every practice calendar gets
        // the same period.
        const std::optional<DayPeriod> period = period_of(students);
        overview_table(page, too_many ? students_shown(sorted, content.attention) : sorted, !too_many);
        if (tests > 0 && content.whole_class != nullptr) {
            page << "<section class=\"class-facts\"><h2>Facts of the class</h2>";
            facts_section(page, *content.whole_class, false, content.fluent_tenths, "the class");
            page << "</section>";
        }
        // What stands in defs is not drawn by itself, only where it is referred to. It is written
        // once, ahead of the sections with the charts, and left out where there will be none.
        if (!too_many && tests > 0) {
            page << "<svg class=\"shared\" aria-hidden=\"true\"><defs>" << percent_chart_drawings()
                 << score_chart_drawings() << "</defs></svg>";
        }
        // The number is the place among all students, those without tests included, so ids may
        // have gaps: if the second of three has no tests, the sections are 1 and 3. Numbering only
        // the sections written would break the links of the attention list.
        for (std::size_t i = 0; i < sorted.size() && !too_many; ++i) {
            if (sorted[i]->tests > 0) {
                // The diagnosis lasts for this one turn of the loop, and student_section() gets a
                // pointer into it, or null where there is none; the pointer must not be kept.
                const std::optional<Diagnosis> diagnosis = content.diagnoses.diagnose_named(sorted[i]->name);
                student_section(page, *sorted[i], diagnosis ? &*diagnosis : nullptr, content, i + 1, period);
            }
        }
    }
    page << "</main><footer>Made by quorvil-report " << PROGRAM_VERSION << made_on(made_at)
         << ".</footer></body></html>\n";
}
