// The class's facts, made from its students: how many have each fact to
// practise now, and how often the class got it wrong.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "records/name_folding.h"
#include "records_text.h"
#include "report/class/diagnosis.h"
#include "report/report_options.h"
#include "report_run.h"
#include "scratch_directory.h"

namespace {

std::string answered(const std::string& name, const std::string& question, std::int64_t result, bool right,
                     const char* seconds = "1.5") {
    const std::string given = std::to_string(right ? result : result + 1);
    return name + "\tMon Mar 04 09:05:07 2024\t1\t" + question + "\t" + std::to_string(result) + "\t" + given + "\t" +
           (right ? "right" : "wrong") + "\t" + seconds + "\n";
}

// Five children, four at bound 10 and Eve once at 20. What each has to
// practise is known by construction:
//   7 * 9   missed last by Ann, Ben and Cy: 3 of 5
//   13 * 14 missed by Eve alone, beyond the bound most practise: 1 of 5
//   3 * 4   slow for Ann alone, never wrong: 1 of 5
//   6 * 8   often wrong once, then right three times by all: none
//   56 / 8  missed by Ann: 1 of 5; 12 / 3 fluent for all
std::string class_answers() {
    std::string text;
    for (const char* name : {"Ann", "Ben", "Cy", "Dee", "Eve"}) {
        text += answered(name, "6 * 8", 48, false) + answered(name, "2 * 10", 20, true);
        for (int round = 0; round < 3; ++round) {
            text += answered(name, "6 * 8", 48, true) + answered(name, "-12 / 3", -4, true);
        }
        const bool misses = std::string(name) != "Dee" && std::string(name) != "Eve";
        text += answered(name, "7 * 9", 63, !misses);
    }
    text += answered("Ann", "3 * 4", 12, true, "5.0") + answered("Ann", "56 / 8", 7, false);
    text += answered("Eve", "13 * 14", 182, false);
    return text;
}

class ClassFacts : public InScratchDirectory {};

TEST_F(ClassFacts, AreSortedByTheStudentsWhoHaveThemToPractise) {
    write_file("answers.txt", class_answers());
    const ReportRun run = run_report_with({"--format", "facts", "answers.txt"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string whole_class = run.output.substr(run.output.find("The class: 5 students"));
    const std::size_t sevens = whole_class.find("7 * 9 ");
    const std::size_t beyond = whole_class.find("13 * 14 ");
    const std::size_t slow = whole_class.find("3 * 4 ");
    const std::size_t quotient = whole_class.find("56 / 8 ");
    ASSERT_NE(sevens, std::string::npos) << whole_class;
    EXPECT_NE(whole_class.find("3 (60.0%)  ", sevens), std::string::npos) << whole_class;
    EXPECT_NE(whole_class.find("3 of 5 to practise", sevens), std::string::npos) << whole_class;
    // Of those one student has, the one more often wrong comes first.
    EXPECT_LT(sevens, beyond);
    EXPECT_LT(beyond, quotient);
    EXPECT_LT(quotient, slow);
    EXPECT_EQ(whole_class.find("6 * 8"), std::string::npos) << "nobody has it to practise:\n" << whole_class;
}

TEST_F(ClassFacts, ShadeTheGridByTheShareOfTheClassUpToTheBoundMostPractise) {
    write_file("answers.txt", class_answers());
    write_file("records.txt", block("Ann") + block("Ben") + block("Cy") + block("Dee") + block("Eve"));
    const ReportRun run = run_report_with({"--format", "html"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string page = run.output;
    const std::size_t class_part = page.find("<section class=\"class-facts\">");
    ASSERT_NE(class_part, std::string::npos);
    const std::string whole_class = page.substr(class_part, page.find("</section>", class_part) - class_part);
    // The grid stops at 10: Eve's one answer at 20 does not stretch it.
    EXPECT_NE(whole_class.find("<th scope=\"col\">10</th></tr>"), std::string::npos);
    EXPECT_EQ(whole_class.find("<th scope=\"col\">11</th>"), std::string::npos);
    EXPECT_NE(whole_class.find(
                  "<td class=\"need-most\" tabindex=\"0\" title=\"7 * 9: 3 of 5 students to practise; 60% of answers "
                  "wrong (3 of 5 wrong"),
              std::string::npos)
        << whole_class;
    EXPECT_NE(whole_class.find("title=\"6 * 8: 0 of 5 students to practise; 25% of answers wrong (5 of 20 wrong"),
              std::string::npos);
    EXPECT_NE(whole_class.find("<td class=\"need-some\" tabindex=\"0\" title=\"3 * 4: 1 of 5 students to practise"),
              std::string::npos);
    const std::size_t beyond =
        whole_class.find("<h3>Beyond the grid of 10, which most of the class practises within</h3>");
    ASSERT_NE(beyond, std::string::npos);
    EXPECT_NE(whole_class.find("13 * 14: 1 of 5 students to practise", beyond), std::string::npos);
    // Division too is listed by need, not by number.
    const std::size_t division = whole_class.find("<h3>Division facts</h3>");
    ASSERT_NE(division, std::string::npos);
    EXPECT_LT(whole_class.find("56 / 8:", division), whole_class.find("12 / 3:", division));
}

// A view that lists only the first few facts holds only theirs, and lists
// what every fact's rows would: the same facts first, ties in the facts'
// order, and the same counts of the rest.
TEST(ClassDiagnosis, KeptToTheFirstListedAgreesWithEveryFactKept) {
    std::mt19937 draw(7);
    FactBook book;
    FactHistory history(DEFAULT_FLUENT_TENTHS);
    std::string history_key;
    for (const char* name : {"ann", "ben", "cy", "dee", "eve", "fay"}) {
        fold_name(name, history_key);
        for (std::int32_t test = 0; test < 4; ++test) {
            for (std::int32_t factor = 1; factor <= 40; ++factor) {
                AnswerRecord answer;
                answer.student_name = name;
                // Facts of one or two answers each tie often.
                answer.left = factor;
                answer.right = 1 + static_cast<std::int32_t>(draw() % 40);
                answer.operation = draw() % 4 == 0 ? '/' : '*';
                answer.left *= answer.operation == '/' ? answer.right : 1;
                answer.answer = answer.operation == '*' ? answer.left * answer.right : answer.left / answer.right;
                answer.was_right = draw() % 3 != 0;
                answer.given = answer.was_right ? answer.answer : draw() % 2 == 0 ? -answer.answer : answer.answer + 1;
                answer.tenths = static_cast<std::int64_t>(5 + draw() % 60);
                book[name].add(answer, name, 1000 * test);
                history.add(history_key, {fact_of(answer), answer.was_right, answer.tenths, 1000 * test});
            }
        }
    }
    finish_fact_book(book);
    const Diagnosis every = diagnose_class(book, history, StudentBook(), std::nullopt);
    const Diagnosis first = diagnose_class(book, history, StudentBook(), 3);
    ASSERT_GT(every.to_practise.size(), 4U);
    ASSERT_GT(every.sign_slipped.size(), 4U);
    EXPECT_LE(first.facts.size(), 8U);
    EXPECT_EQ(first.to_practise_count, every.to_practise.size());
    EXPECT_EQ(every.to_practise_count, every.to_practise.size());
    const auto same_rows = [&](const std::vector<std::size_t>& kept, const std::vector<std::size_t>& all) {
        ASSERT_GT(kept.size(), 3U);
        for (std::size_t i = 0; i < 3; ++i) {
            const FactRow& a = first.facts[kept[i]];
            const FactRow& b = every.facts[all[i]];
            EXPECT_EQ(fact_text(a.fact), fact_text(b.fact)) << i;
            EXPECT_EQ(a.practising, b.practising);
            EXPECT_EQ(a.counts.wrong, b.counts.wrong);
            EXPECT_EQ(a.counts.sign_slips, b.counts.sign_slips);
            EXPECT_EQ(a.counts.median_hundredths, b.counts.median_hundredths);
        }
    };
    same_rows(first.to_practise, every.to_practise);
    same_rows(first.sign_slipped, every.sign_slipped);
    EXPECT_EQ(first.multiplication.asked, every.multiplication.asked);
    EXPECT_EQ(first.division.wrong, every.division.wrong);
    EXPECT_EQ(first.division.median_hundredths, every.division.median_hundredths);
    EXPECT_EQ(first.usual_bound, every.usual_bound);
}

}  // namespace
