// The built report on records the built drill wrote, as a teacher runs it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "dialogue.h"
#include "expected_problems.h"
#include "program_runner.h"
#include "records_text.h"
#include "scratch_directory.h"

namespace {

// The built report run in the scratch folder.
Outcome report(const std::vector<std::string>& arguments) {
    Launch launch;
    launch.command = report_command();
    launch.command.insert(launch.command.end(), arguments.begin(), arguments.end());
    launch.environment = clock_held_at(NOW, "UTC0");
    return run_program(launch);
}

// Each test here begins with the same three tests on record: Ann at 10 of 20 and then 20 of 20
// with bound 12, Bob at 0 of 20 with bound 5. The expected texts below are all worked out from
// these, so a change to SetUp changes them too.
class ReportOnDrillRecords : public InScratchDirectory {
protected:
    // Ann takes two tests and Bob one, with the clock held still.
    void SetUp() override {
        // This goes first, so that the drill below writes its records in the scratch folder.
        InScratchDirectory::SetUp();
        Dialogue ann("Ann", 12, NOW, NOW_STAMP);
        // The reply "y" goes on to a second test and "n" ends the run, so Ann's two tests come
        // from one run of the drill.
        ann.take_test(ODD_RIGHT, "F").reply("y").take_test(ALL_RIGHT, "A+").reply("n");
        Dialogue bob("Bob", 5, NOW, NOW_STAMP);
        bob.take_test(ALL_WRONG, "F").reply("n");
        // Ann's run comes before Bob's because the records are compared in that order below. A
        // fatal failure in SetUp keeps the test body from running, so no report is judged on
        // records that were never written.
        for (const Dialogue* dialogue : {&ann, &bob}) {
            ASSERT_EQ(run_program(scripted(dialogue->script(), clock_held_at(NOW, "UTC0"))).status, 0);
        }
        // Checking the drill's records here means that a later mismatch points to the report and
        // not to its input.
        ASSERT_EQ(records(), as_written(ann.records() + bob.records()));
    }
};

const std::string AT = "2024-03-04T09:05:07";
// The test checks this heading at the start of the output and then uses its length to cut it off,
// so it must keep its line end.
const std::string ANSWERS_HEAD = "student,start,number,question,answer,given,right,seconds,source\r\n";

// The report writes the same bytes on every platform.
TEST_F(ReportOnDrillRecords, AsCsvAndJsonLines) {
    // No file is named, yet the source column says records.txt: that is the file read by default.
    // The JSON Lines run below names it and must give the same three tests.
    const Outcome csv = report({"--format", "csv"});
    EXPECT_EQ(csv.status, 0);
    // The clock stands still, so start equals end and no seconds pass. The scores expected are
    // then right times percent: 10 * 50 = 500, 20 * 100 = 2000 and 0 * 0 = 0.
    EXPECT_EQ(csv.output,
              "student,start,end,elapsed_seconds,factor_bound,right,problems,percent,grade,score,source\r\n"
              "Ann," +
                  AT + "," + AT +
                  ",0,12,10,20,50,F,500,records.txt\r\n"
                  "Ann," +
                  AT + "," + AT +
                  ",0,12,20,20,100,A+,2000,records.txt\r\n"
                  "Bob," +
                  AT + "," + AT + ",0,5,0,20,0,F,0,records.txt\r\n");
    const Outcome jsonl = report({"--format", "jsonl", "records.txt"});
    EXPECT_EQ(jsonl.status, 0);
    const std::string times = "\"start\":\"" + AT + "\",\"end\":\"" + AT + "\",\"elapsed_seconds\":0,";
    EXPECT_EQ(jsonl.output, "{\"student\":\"Ann\"," + times +
                                "\"factor_bound\":12,\"right\":10,\"problems\":20,\"percent\":50,\"grade\":\"F\","
                                "\"score\":500,\"source\":\"records.txt\"}\n"
                                "{\"student\":\"Ann\"," +
                                times +
                                "\"factor_bound\":12,\"right\":20,\"problems\":20,\"percent\":100,\"grade\":\"A+\","
                                "\"score\":2000,\"source\":\"records.txt\"}\n"
                                "{\"student\":\"Bob\"," +
                                times +
                                "\"factor_bound\":5,\"right\":0,\"problems\":20,\"percent\":0,\"grade\":\"F\","
                                "\"score\":0,\"source\":\"records.txt\"}\n");
}

// Without options the report prints one line for a student. Ann's last and best are her second
// test, her mean is (50 + 100) / 2 = 75.0%, and the trend lists her percentages oldest first.
TEST_F(ReportOnDrillRecords, AsTheClassTable) {
    const Outcome table = report({});
    EXPECT_EQ(table.status, 0);
    EXPECT_EQ(table.output,
              "Student  Tests  Last day    Last  Grade  Best   Mean  Bound  Trend\n"
              "Ann          2  2024-03-04  100%  A+     100%  75.0%     12  50 100\n"
              "Bob          1  2024-03-04    0%  F        0%   0.0%      5  0\n");
}

// Unicode's case folding and composition come from the same library on
// every platform, so names fold alike there too.
TEST_F(ReportOnDrillRecords, FoldsNamesAndTakesARosterAlikeOnEveryPlatform) {
    // The first three names are one name written with a composed capital, with a combining mark
    // and a trailing blank, and with a composed small letter. The last literal is split before its
    // "e" because a hex escape takes in as many hex digits as follow it, and "e" is one.
    write_file("unicode.txt", block("ZO\xC3\x8B") + block("Zoe\xCC\x88 ") + block("zo\xC3\xAB") +
                                  block("Stra\xC3\x9F"
                                        "e") +
                                  block("STRASSE"));
    const Outcome folded = report({"--fold-names", "--format", "csv", "unicode.txt"});
    EXPECT_EQ(folded.status, 0);
    std::string students;
    // Starts after the heading and takes the text before the first comma of a row. The newline
    // that ends the last row makes at equal to the size, which ends the loop.
    for (std::size_t at = folded.output.find('\n') + 1; at < folded.output.size();
         at = folded.output.find('\n', at) + 1) {
        students += folded.output.substr(at, folded.output.find(',', at) - at) + ";";
    }
    // The spelling shown for a folded name is not simply the first one met: the sharp s spelling
    // stands before STRASSE in the file, yet both rows show STRASSE.
    EXPECT_EQ(students, "ZO\xC3\x8B;ZO\xC3\x8B;ZO\xC3\x8B;STRASSE;STRASSE;");
    // The name left of the equals sign is the one shown, and the one on the right also counts as
    // that student. Dee has no records and must still get a line, while STRASSE is missing from
    // the roster and gets the star.
    write_file("roster.txt", "Zo\xC3\xAB = zoe\xCC\x88\nDee\n");
    const Outcome table = report({"--roster", "roster.txt", "--fold-names", "unicode.txt"});
    EXPECT_EQ(table.status, 0);
    EXPECT_EQ(table.output,
              "Needs attention\n"
              "  Dee: no test yet\n"
              "\n"
              "Student    Tests  Last day    Last  Grade  Best   Mean  Bound  Trend\n"
              "Zo\xC3\xAB            3  2024-03-04   95%  A       95%  95.0%     12  95 95 95\n"
              "Dee            0  -                                            no tests\n"
              "STRASSE *      2  2024-03-04   95%  A       95%  95.0%     12  95 95\n"
              "* not on the roster\n");
}

TEST_F(ReportOnDrillRecords, AsTestsAndAsAPage) {
    const Outcome tests = report({"--format", "tests"});
    EXPECT_EQ(tests.status, 0);
    // Written to a file, the view fits 80 columns.
    const std::string start = "2024-03-04 09:05:07         0  ";
    // The range comes from the factor bound, so 12 is shown as [-12,12]. In the totals Ann has 10
    // + 20 = 30 right of 40, and her best score is the larger of 500 and 2000.
    EXPECT_EQ(tests.output, "Start                 Seconds  Range     Right     %  Grade  Score  Student\n" + start +
                                "[-12,12]  10/20    50  F        500  Ann\n" + start +
                                "[-12,12]  20/20   100  A+      2000  Ann\n" + start +
                                "[-5,5]     0/20     0  F          0  Bob\n"
                                "\n"
                                "Student  Tests  Right  Problems   Mean  Best score  Seconds\n"
                                "Ann          2     30        40  75.0%        2000        0\n"
                                "Bob          1      0        20   0.0%           0        0\n");
    const Outcome page = report({"--format", "html", "-o", "page.html"});
    EXPECT_EQ(page.status, 0);
    const std::string html = contents_of("page.html");
    // Searching backwards from position 0 can match only at the very start, so this checks a
    // prefix.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0U);
    EXPECT_NE(html.find("<h2><bdi>Ann</bdi></h2>"), std::string::npos);
    EXPECT_NE(html.find("<h2><bdi>Bob</bdi></h2>"), std::string::npos);
    // The closing tags take 7 characters each and the newline one, which makes the 15.
    EXPECT_EQ(html.substr(html.size() - 15), "</body></html>\n");
}

TEST_F(ReportOnDrillRecords, ForTheRecordsOfOneStudentFromStandardInput) {
    // The launch is built here because report() has no way to pass input. The clock is left alone,
    // since the times in these rows come from the records.
    Launch launch;
    launch.command = report_command();
    launch.command.insert(launch.command.end(), {"--format", "csv", "--student", "Bob", "-"});
    launch.input = {{nullptr, records()}};
    const Outcome csv = run_program(launch);
    EXPECT_EQ(csv.status, 0);
    EXPECT_EQ(csv.output,
              "student,start,end,elapsed_seconds,factor_bound,right,problems,percent,grade,score,source\r\n"
              "Bob," +
                  AT + "," + AT + ",0,5,0,20,0,F,0,(standard input)\r\n");
}

// Windows will not put a file in the place of a read-only one, as Linux
// will: the report left there stays, and the message names the new one.
TEST_F(ReportOnDrillRecords, KeepsTheOldReportWhereWindowsWillNotReplaceIt) {
    if (!under_wine()) {
        GTEST_SKIP() << "Linux renames a new report over a read-only one";
    }
    write_file("old.csv", "last week's report\n");
    // This replaces the permissions and so takes away the owner's right to write, which is what
    // stops the replacement.
    std::filesystem::permissions("old.csv", std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                std::filesystem::perms::others_read);
    Launch launch;
    launch.command = report_command();
    launch.command.insert(launch.command.end(), {"--format", "csv", "-o", "old.csv"});
    launch.environment = clock_held_at(NOW, "UTC0");
    launch.errors_to = std::filesystem::absolute("errors.txt");
    EXPECT_EQ(run_program(launch).status, 1);
    EXPECT_EQ(contents_of("old.csv"), "last week's report\n");
    const std::string errors = contents_of("errors.txt");
    std::smatch told;
    // The system's own reason may be worded in any way without a semicolon, and either line end
    // will do. The group captures the name of the file that holds the new report.
    ASSERT_TRUE(std::regex_match(errors, told,
                                 std::regex("quorvil-report: old\\.csv: [^;]+; it is as it was, and the new report "
                                            "is in (\\.old\\.csv\\.[0-9-]+\\.tmp)\r?\n")))
        << errors;
    // A second run with the same format prints the report instead of writing it, which gives the
    // text the file left behind must hold.
    EXPECT_EQ(contents_of(told[1].str()), report({"--format", "csv"}).output);
}

// This starts without records, because its test runs the drill itself with misses at chosen
// places.
class ReportOnDrillAnswers : public InScratchDirectory {};

// The fact a problem asks: magnitudes, the factors smaller first.
std::string fact_asked(std::int64_t left, char operation, std::int64_t right) {
    left = std::abs(left);
    right = std::abs(right);
    // Only products are turned round: 9 * -2 becomes "2 * 9". A quotient keeps its order, so -36 /
    // 6 becomes "36 / 6".
    if (operation == '*' && left > right) {
        std::swap(left, right);
    }
    return std::to_string(left) + " " + operation + " " + std::to_string(right);
}

// The rows without their seconds, which the real monotonic clock gives,
// and their source, which must be answers.txt; the seconds must be to a
// tenth.
std::string without_seconds(const std::string& rows) {
    std::string kept;
    for (std::size_t at = 0; at < rows.size();) {
        const std::size_t end = rows.find("\r\n", at);
        std::string row = rows.substr(at, end - at);
        // Fields are cut from the right, source first and then seconds, so a row ending in
        // "true,0.4,answers.txt" is kept up to "true".
        const std::size_t source = row.rfind(',');
        EXPECT_EQ(row.substr(source + 1), "answers.txt");
        row.resize(source);
        const std::size_t comma = row.rfind(',');
        EXPECT_TRUE(std::regex_match(row.substr(comma + 1), std::regex("[0-9]+\\.[0-9]"))) << row;
        kept += row.substr(0, comma) + "\n";
        at = end + 2;
    }
    return kept;
}

// The facts listed first for a student in the facts view, as many as asked.
std::vector<std::string> first_facts(const std::string& view, const std::string& student, std::size_t count) {
    // The search goes from the student's line to the next "Fact" heading, so that another
    // student's facts listed earlier are not taken.
    std::size_t at = view.find(student + "\n");
    at = view.find("    Fact ", at);
    std::vector<std::string> facts;
    // Stops at the first line not indented by four blanks, so a short list gives fewer facts than
    // asked; the caller compares the sizes.
    for (at = view.find('\n', at) + 1; facts.size() < count && view.compare(at, 4, "    ") == 0;
         at = view.find('\n', at) + 1) {
        // A fact has single blanks inside, as in "7 * 8", so the first double blank marks its end.
        facts.push_back(view.substr(at + 4, view.find("  ", at + 4) - at - 4));
    }
    return facts;
}

// Cy misses chosen problems of two tests: exactly those are the answers
// rows that are wrong, and the facts they make are the first to practise.
TEST_F(ReportOnDrillAnswers, FindsTheProblemsMissedInTheRowsAndTheirFactsFirstToPractise) {
    std::vector<bool> first(20, true);
    std::vector<bool> second(20, true);
    // Among them 9 * -2 and -9 * -7, facts written larger factor first;
    // -7 * 8 and -36 / 6, asked again and answered right in the second test;
    // and -36 / 9, another fact than 36 / 6.
    for (const int number : {3, 11, 14, 17}) {
        // Problems are numbered from 1 and the vector from 0.
        first[number - 1] = false;
    }
    for (const int number : {1, 6}) {
        second[number - 1] = false;
    }
    Dialogue dialogue("Cy", 9, NOW, NOW_STAMP);
    // Four misses leave 16 of 20, or 80%, for the B; two leave 18 of 20, or 90%, for the A.
    dialogue.take_test(first, "B").reply("y").take_test(second, "A");
    dialogue.reply("n");
    ASSERT_EQ(run_program(scripted(dialogue.script(), clock_held_at(NOW, "UTC0"))).status, 0);

    // Takes the same time and bound as the dialogue, so that it yields the problems the drill
    // asked. It is made once, outside the loop, because the second test carries on where the first
    // stopped.
    ExpectedProblems problems(NOW, 9);
    std::string rows;
    std::set<std::string> missed;
    for (int test = 0; test < 2; ++test) {
        for (int number = 1; number <= 20; ++number) {
            const ExpectedProblem problem = problems.next();
            long long left = 0;
            char operation = 0;
            long long right = 0;
            // The blank before %c matters: without it, %c would read the space after the number
            // instead of the sign.
            ASSERT_EQ(std::sscanf(problem.prompt.c_str(), "%lld %c %lld", &left, &operation, &right), 3);
            const bool was_right = (test == 0 ? first : second)[number - 1];
            const std::string question = std::to_string(left) + " " + operation + " " + std::to_string(right);
            // A question that begins with a minus is expected with an apostrophe in front, as in
            // '-9 * -7. A wrong answer is the right one with a 1 added at its end, so 18 is given
            // as 181.
            rows += "Cy," + AT + "," + std::to_string(number) + "," + (left < 0 ? "'" : "") + question + "," +
                    problem.answer + "," + problem.answer + (was_right ? ",true\n" : "1,false\n");
            if (!was_right) {
                missed.insert(fact_asked(left, operation, right));
            }
        }
    }
    const Outcome csv = report({"--format", "csv", "--rows", "answers"});
    EXPECT_EQ(csv.status, 0);
    // This must hold before the heading is cut off by its length in the next check.
    ASSERT_EQ(csv.output.rfind(ANSWERS_HEAD, 0), 0U);
    EXPECT_EQ(without_seconds(csv.output.substr(ANSWERS_HEAD.size())), rows);

    const Outcome facts = report({"--format", "facts"});
    EXPECT_EQ(facts.status, 0);
    const std::vector<std::string> listed = first_facts(facts.output, "Cy", missed.size());
    // Comparing sets leaves the order among the missed facts open; what counts is that no other
    // fact comes before them.
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), missed) << facts.output;
    EXPECT_EQ(listed.size(), missed.size());
    // Naming the facts outright makes sure the chosen numbers still hit the cases described above,
    // even if the sequence of problems changes.
    EXPECT_EQ(missed, std::set<std::string>({"1 * 3", "2 * 9", "7 * 8", "36 / 6", "7 * 9", "36 / 9"}));
}

class ReportOnALargeFile : public InScratchDirectory {};

// Large enough to be read in pieces on several threads, which must give the
// rows and the warnings of one reading from the start.
TEST_F(ReportOnALargeFile, ReadsItInPiecesAsAWhole) {
    std::string records;
    std::string rows = "student,start,end,elapsed_seconds,factor_bound,right,problems,percent,grade,score,source\r\n";
    std::string warnings;
    // The number of the next line to be written, counted from 1 as the warnings count it.
    std::int64_t line = 1;
    for (int i = 0; i < 12000; ++i) {
        BlockLines lines;
        const std::string name = "student " + std::to_string(i % 60);
        lines.student = "Test results for " + name + ":";
        // One record in ten has CRLF line ends, so both kinds of record meet within one file.
        records += i % 10 == 0 ? lines.text("\r\n") : lines.text();
        rows += name + ",2024-03-04T09:05:07,2024-03-04T09:06:42,95,12,19,20,95,A,19,records.txt\r\n";
        line += 9;
        if (i % 5000 == 4999) {
            records += "a stray line\n";
            warnings += "records.txt:" + std::to_string(line++) + ": skipped: text outside a record\n";
        }
    }
    write_file("records.txt", records);
    // Guards the point of the test: a file of 3 MiB or less would fail here and not quietly pass
    // without being split.
    ASSERT_GT(records.size(), 3U << 20);
    Launch launch;
    launch.command = report_command();
    launch.command.insert(launch.command.end(), {"--format", "csv", "-o", "rows.csv"});
    launch.errors_to = std::filesystem::absolute("errors.txt");
    const Outcome outcome = run_program(launch);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(contents_of("rows.csv"), rows);
    EXPECT_EQ(outcome.output, "");
    // The warnings must stand in the order of the file, whichever piece is finished first, with
    // the totals after them.
    EXPECT_EQ(contents_of("errors.txt"), as_written(warnings + "12000 tests read, 2 skipped\n"));
}

}  // namespace
