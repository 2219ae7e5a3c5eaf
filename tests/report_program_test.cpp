// The built report on records the built drill wrote, as a teacher runs it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue.h"
#include "program_runner.h"
#include "records_text.h"
#include "scratch_directory.h"

namespace {

class ReportOnDrillRecords : public InScratchDirectory {
protected:
    // Ann takes two tests and Bob one, with the clock held still.
    void SetUp() override {
        InScratchDirectory::SetUp();
        Dialogue ann("Ann", 12, NOW, NOW_STAMP);
        ann.take_test(ODD_RIGHT, "F").reply("y").take_test(ALL_RIGHT, "A+").reply("n");
        Dialogue bob("Bob", 5, NOW, NOW_STAMP);
        bob.take_test(ALL_WRONG, "F").reply("n");
        for (const Dialogue* dialogue : {&ann, &bob}) {
            ASSERT_EQ(run_program(scripted(dialogue->script(), clock_held_at(NOW, "UTC0"))).status, 0);
        }
        ASSERT_EQ(records(), as_written(ann.records() + bob.records()));
    }

    static Outcome report(const std::vector<std::string>& arguments) {
        Launch launch;
        launch.command = report_command();
        launch.command.insert(launch.command.end(), arguments.begin(), arguments.end());
        launch.environment = {"TZ=UTC0"};
        return run_program(launch);
    }
};

const std::string AT = "2024-03-04T09:05:07";

// The report writes the same bytes on every platform.
TEST_F(ReportOnDrillRecords, AsCsvAndJsonLines) {
    const Outcome csv = report({"--format", "csv"});
    EXPECT_EQ(csv.status, 0);
    EXPECT_EQ(csv.output,
              "student,start,end,elapsed_seconds,factor_bound,right,problems,percent,grade,score\r\n"
              "Ann," +
                  AT + "," + AT +
                  ",0,12,10,20,50,F,500\r\n"
                  "Ann," +
                  AT + "," + AT +
                  ",0,12,20,20,100,A+,2000\r\n"
                  "Bob," +
                  AT + "," + AT + ",0,5,0,20,0,F,0\r\n");
    const Outcome jsonl = report({"--format", "jsonl", "records.txt"});
    EXPECT_EQ(jsonl.status, 0);
    const std::string times = "\"start\":\"" + AT + "\",\"end\":\"" + AT + "\",\"elapsed_seconds\":0,";
    EXPECT_EQ(jsonl.output,
              "{\"student\":\"Ann\"," + times +
                  "\"factor_bound\":12,\"right\":10,\"problems\":20,\"percent\":50,\"grade\":\"F\",\"score\":500}\n"
                  "{\"student\":\"Ann\"," +
                  times +
                  "\"factor_bound\":12,\"right\":20,\"problems\":20,\"percent\":100,\"grade\":\"A+\",\"score\":2000}\n"
                  "{\"student\":\"Bob\"," +
                  times +
                  "\"factor_bound\":5,\"right\":0,\"problems\":20,\"percent\":0,\"grade\":\"F\",\"score\":0}\n");
}

TEST_F(ReportOnDrillRecords, AsTheClassTable) {
    const Outcome table = report({});
    EXPECT_EQ(table.status, 0);
    EXPECT_EQ(table.output,
              "Student  Tests  First day   Last day    Last  Grade  Best   Mean  Best score  Bound  Trend\n"
              "Ann          2  2024-03-04  2024-03-04  100%  A+     100%  75.0%        2000     12  50 100\n"
              "Bob          1  2024-03-04  2024-03-04    0%  F        0%   0.0%           0      5  0\n");
}

TEST_F(ReportOnDrillRecords, AsTestsAndAsAPage) {
    const Outcome tests = report({"--format", "tests"});
    EXPECT_EQ(tests.status, 0);
    const std::string times = "2024-03-04 09:05:07  2024-03-04 09:05:07         0  ";
    EXPECT_EQ(
        tests.output,
        "Start                End                   Seconds  Range           Right     %  Grade  Score  Student\n" +
            times + "[-12,12]        10/20    50  F        500  Ann\n" + times +
            "[-12,12]        20/20   100  A+      2000  Ann\n" + times +
            "[-5,5]           0/20     0  F          0  Bob\n"
            "\n"
            "Student  Tests  Right  Problems   Mean  Best score  Seconds\n"
            "Ann          2     30        40  75.0%        2000        0\n"
            "Bob          1      0        20   0.0%           0        0\n");
    const Outcome page = report({"--format", "html", "-o", "page.html"});
    EXPECT_EQ(page.status, 0);
    const std::string html = contents_of("page.html");
    EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0U);
    EXPECT_NE(html.find("<h2><bdi>Ann</bdi></h2>"), std::string::npos);
    EXPECT_NE(html.find("<h2><bdi>Bob</bdi></h2>"), std::string::npos);
    EXPECT_EQ(html.substr(html.size() - 15), "</body></html>\n");
}

TEST_F(ReportOnDrillRecords, ForTheRecordsOfOneStudentFromStandardInput) {
    Launch launch;
    launch.command = report_command();
    launch.command.insert(launch.command.end(), {"--format", "csv", "--student", "Bob", "-"});
    launch.input = {{nullptr, records()}};
    const Outcome csv = run_program(launch);
    EXPECT_EQ(csv.status, 0);
    EXPECT_EQ(csv.output,
              "student,start,end,elapsed_seconds,factor_bound,right,problems,percent,grade,score\r\n"
              "Bob," +
                  AT + "," + AT + ",0,5,0,20,0,F,0\r\n");
}

class ReportOnALargeFile : public InScratchDirectory {};

// Large enough to be read in pieces on several threads, which must give the
// rows and the warnings of one reading from the start.
TEST_F(ReportOnALargeFile, ReadsItInPiecesAsAWhole) {
    std::string records;
    std::string rows = "student,start,end,elapsed_seconds,factor_bound,right,problems,percent,grade,score\r\n";
    std::string warnings;
    std::int64_t line = 1;
    for (int i = 0; i < 12000; ++i) {
        BlockLines lines;
        const std::string name = "student " + std::to_string(i % 60);
        lines.student = "Test results for " + name + ":";
        records += i % 10 == 0 ? lines.text("\r\n") : lines.text();
        rows += name + ",2024-03-04T09:05:07,2024-03-04T09:06:42,95,12,19,20,95,A,19\r\n";
        line += 9;
        if (i % 5000 == 4999) {
            records += "a stray line\n";
            warnings += "records.txt:" + std::to_string(line++) + ": skipped: text outside a record\n";
        }
    }
    write_file("records.txt", records);
    ASSERT_GT(records.size(), 3U << 20);
    Launch launch;
    launch.command = report_command();
    launch.command.insert(launch.command.end(), {"--format", "csv", "-o", "rows.csv"});
    launch.errors_to = std::filesystem::absolute("errors.txt");
    const Outcome outcome = run_program(launch);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(contents_of("rows.csv"), rows);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(contents_of("errors.txt"), as_written(warnings + "12000 tests read, 2 skipped\n"));
}

}  // namespace
