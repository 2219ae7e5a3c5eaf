/*
 * Checks what `write_test_report` leaves in three places: the console, the records file and
 * standard error. Each test hands it a place to write to and the facts of one finished test, then
 * compares the whole text or a telling part of it. Most of the cases write real files in a scratch
 * directory, with temporary streams in place of the terminal. Where the disk must fill up or fail
 * at a chosen point, a scripted disk held in memory stands in for the real one. The times are
 * fixed and the zone is set to UTC, so the expected texts can be written out in full.
 */
#include "drill/test_summary.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "dialogue.h"
#include "scratch_directory.h"
#include "scripted_disk.h"
#include "temporary_stream.h"

namespace {

// Ann answered 19 of 20 with bound 12, from 09:05:07 to 09:06:42 UTC.
constexpr CalendarTime ANN_START = 1709543107;
// 95 seconds after the start, which agrees with the elapsed time that `report_ann` passes
// separately.
constexpr CalendarTime ANN_END = 1709543202;

const std::string ANN_CONSOLE = SEPARATOR +
                                "Test results for Ann:\n"
                                "Ending time:    Mon Mar 04 09:06:42 2024\n"
                                "Starting time:  Mon Mar 04 09:05:07 2024\n"
                                "Elapsed time:   95 seconds.\n"
                                "\n"
                                "Test description: 20 problems, multiply integers\n"
                                "Factor range [-12,12]\n"
                                "You got 19 right out of 20.  Grade is 95% -- A\n"
                                "Timed performance score is 19\n";

// The records word the same result differently from the console and have no blank line after the
// elapsed time, so the two texts are spelled out apart.
const std::string ANN_BLOCK = SEPARATOR +
                              "Test results for Ann:\n"
                              "Ending time:    Mon Mar 04 09:06:42 2024\n"
                              "Starting time:  Mon Mar 04 09:05:07 2024\n"
                              "Elapsed time:   95 seconds.\n"
                              "20 problems, multiply integers\n"
                              "Factor range [-12,12]\n"
                              "Results: 19 right out of 20, grade 95% / A\n"
                              "Time/performance rating: 19\n";

class TestReport : public InScratchDirectory {
protected:
    // Overriding SetUp replaces the base class's, so that one is called first. tzset makes the C
    // library take up the new TZ; without it, local times could still follow the machine's own
    // zone.
    void SetUp() override {
        InScratchDirectory::SetUp();
        setenv("TZ", "UTC0", 1);
        tzset();
    }

    // What the console showed; what standard error said goes to `errors`.
    static std::string report_ann(std::string* errors = nullptr) {
        const TemporaryStream console;
        const TemporaryStream error_stream;
        // Without an answers path and without answers, only the records file is written, so a
        // failure gives one message and not two.
        write_test_report({console.get(), error_stream.get(), system_disk(), "records.txt", nullptr},
                          {"Ann", 20, -12, 12, 19, ANN_START, ANN_END, 95.0, nullptr});
        // Assigned and not appended, so one string can serve for several reports in a test and
        // holds just the last one's messages.
        if (errors != nullptr) {
            *errors = error_stream.contents();
        }
        return console.contents();
    }
};

TEST_F(TestReport, WritesTheSummaryAndCreatesTheRecordsFile) {
    EXPECT_EQ(report_ann(), ANN_CONSOLE);
    EXPECT_EQ(records(), ANN_BLOCK);
}

TEST_F(TestReport, AppendsEachTestAsAFurtherBlock) {
    report_ann();
    const TemporaryStream console;
    // The lowest values together: no name, nothing right and no time passed. The rating must still
    // come out as 0, although there are no seconds to divide by. The console is a fresh one, so it
    // shows this second report alone, while the file holds both.
    write_test_report({console.get(), stderr, system_disk(), "records.txt", nullptr},
                      {"", 20, -2, 2, 0, ANN_END, ANN_END, 0.0, nullptr});
    EXPECT_EQ(records(), ANN_BLOCK + SEPARATOR +
                             "Test results for :\n"
                             "Ending time:    Mon Mar 04 09:06:42 2024\n"
                             "Starting time:  Mon Mar 04 09:06:42 2024\n"
                             "Elapsed time:   0 seconds.\n"
                             "20 problems, multiply integers\n"
                             "Factor range [-2,2]\n"
                             "Results: 0 right out of 20, grade 0% / F\n"
                             "Time/performance rating: 0\n");
    EXPECT_EQ(console.contents(), SEPARATOR +
                                      "Test results for :\n"
                                      "Ending time:    Mon Mar 04 09:06:42 2024\n"
                                      "Starting time:  Mon Mar 04 09:06:42 2024\n"
                                      "Elapsed time:   0 seconds.\n"
                                      "\n"
                                      "Test description: 20 problems, multiply integers\n"
                                      "Factor range [-2,2]\n"
                                      "You got 0 right out of 20.  Grade is 0% -- F\n"
                                      "Timed performance score is 0\n");
}

// A last line without its line end, as an editor or a crash leaves it,
// stays a line of its own.
TEST_F(TestReport, KeepsEarlierContentWholeEvenWithoutAFinalLineFeed) {
    const std::string earlier = "kept by hand\nno line end";
    write_file("records.txt", earlier);
    report_ann();
    // The single line feed between the two parts has to come from the report, since the earlier
    // text ends without one.
    EXPECT_EQ(records(), earlier + "\n" + ANN_BLOCK);
}

struct ElapsedCase {
    double seconds;
    const char* shown;
};

void PrintTo(const ElapsedCase& c, std::ostream* os) { *os << c.shown; }

class ElapsedTimeForms : public TestReport, public ::testing::WithParamInterface<ElapsedCase> {};

TEST_P(ElapsedTimeForms, AreWrittenAsShortestDecimal) {
    const TemporaryStream console;
    // Start and end stay 95 seconds apart in each case, so the line shown must come from the
    // seconds passed in and not from the difference of the two times.
    write_test_report({console.get(), stderr, system_disk(), "records.txt", nullptr},
                      {"Ann", 20, -12, 12, 20, ANN_START, ANN_END, GetParam().seconds, nullptr});
    const std::string line = std::string("Elapsed time:   ") + GetParam().shown + " seconds.\n";
    // What follows the line tells the two forms apart: a blank line on the console, the problem
    // count in the records. The label in front pins the number's first digit, so a longer number
    // ending in the same digits does not match.
    EXPECT_NE(console.contents().find(line + "\n"), std::string::npos) << console.contents();
    EXPECT_NE(records().find(line + "20 problems"), std::string::npos) << records();
}

// Six significant digits are kept: 999999 still fits, 1000000 needs a seventh and turns to 1e+06,
// and 1234567 is rounded to 1.23457e+06. A negative time keeps its sign.
INSTANTIATE_TEST_SUITE_P(Seconds, ElapsedTimeForms,
                         ::testing::Values(ElapsedCase{0.0, "0"}, ElapsedCase{95.0, "95"}, ElapsedCase{-60.0, "-60"},
                                           ElapsedCase{999999.0, "999999"}, ElapsedCase{1000000.0, "1e+06"},
                                           ElapsedCase{1234567.0, "1.23457e+06"}));

// Root may write anywhere, so an unwritable records file is a directory in
// its place or a full disk behind it. The console is the same; standard
// error says the test is lost.
TEST_F(TestReport, SaysOnStandardErrorThatARecordsFileThatCannotBeOpenedLostTheTest) {
    std::filesystem::create_directory("records.txt");
    std::string errors;
    EXPECT_EQ(report_ann(&errors), ANN_CONSOLE);
    EXPECT_EQ(errors, "quorvil: records.txt: Is a directory; this test was not recorded\n");
    // The directory is still there and nothing was put into it.
    EXPECT_TRUE(std::filesystem::is_empty("records.txt"));
}

// A pipe or a device in the records' place is never waited on.
TEST_F(TestReport, RefusesARecordsFileThatIsNoRegularFile) {
    // Opening a pipe to write normally blocks until someone reads from it. Nobody does here, so a
    // plain open would hang the test.
    ASSERT_EQ(mkfifo("records.txt", 0600), 0);
    std::string errors;
    EXPECT_EQ(report_ann(&errors), ANN_CONSOLE);
    EXPECT_EQ(errors, "quorvil: records.txt: not a regular file; this test was not recorded\n");
    std::filesystem::remove("records.txt");
    // This device can be opened, but writes to it fail for lack of space. The message expected is
    // about the kind of file, so the refusal must come before any write, and the link must be
    // followed to what it points at.
    std::filesystem::create_symlink("/dev/full", "records.txt");
    EXPECT_EQ(report_ann(&errors), ANN_CONSOLE);
    EXPECT_EQ(errors, "quorvil: records.txt: not a regular file; this test was not recorded\n");
}

std::string renamed(std::string text, const std::string& from, const std::string& to) {
    // The search goes on after the text put in, so a new name that contains the old one is not
    // replaced again without end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A good test, three while the disk is full, and one more once there is
// room again: the three are not in the files, as the drill said, and
// nothing of them is left to spoil the test after.
TEST_F(TestReport, TakesBackWhatAFullDiskKeptOfATestAndSaysItWasNotRecorded) {
    ScriptedDisk disk;
    const TemporaryStream console;
    const TemporaryStream errors;
    const ReportPlace place{console.get(), errors.get(), disk, "records.txt", "answers.txt"};
    AnswerLine answers[20];
    for (std::int32_t number = 1; number <= 20; ++number) {
        answers[number - 1] = {number, 3, '*', 4, 12, true, 12, true, 25, false};
    }
    // Only the name differs from one test to the next, so the block expected for one can be made
    // from another's by renaming.
    const auto take_test = [&](const char* name) {
        write_test_report(place, {name, 20, -12, 12, 20, ANN_START, ANN_END, 95.0, answers});
    };
    take_test("Good");
    const std::string records_before = disk.files["records.txt"];
    const std::string answers_before = disk.files["answers.txt"];
    for (const char* name : {"T1", "T2", "T3"}) {
        // Set afresh for each test. A block's lines up to the problem description already take
        // more than 150 bytes, so the records run out of space part way through.
        disk.space_left = 150;
        take_test(name);
    }
    EXPECT_EQ(disk.files["records.txt"], records_before);
    EXPECT_EQ(disk.files["answers.txt"], answers_before);
    disk.space_left = SIZE_MAX;
    take_test("After");
    // The later block must follow directly on the first, with no remnant of the three lost tests
    // and no extra line feed between them.
    EXPECT_EQ(disk.files["records.txt"], records_before + renamed(records_before, "Good", "After"));
    EXPECT_EQ(disk.files["answers.txt"], answers_before + renamed(answers_before, "Good", "After"));
    const std::string lost =
        "quorvil: records.txt: No space left on device; this test was not recorded\n"
        "quorvil: answers.txt: No space left on device; the answers of this test were not "
        "recorded\n";
    // Each lost test gives one message for the records and then one for the answers; the two tests
    // that were recorded add nothing.
    EXPECT_EQ(errors.contents(), lost + lost + lost);
}

// Where the part written cannot be cut back out, the student's teacher is
// told that the file may hold it.
TEST_F(TestReport, SaysWhenTheFileMayHoldPartOfATestNotRecorded) {
    ScriptedDisk disk;
    disk.space_left = 150;
    // Cutting the file back now fails too. The message still gives the full disk as the reason,
    // not this second error.
    disk.cut_error = EIO;
    const TemporaryStream console;
    const TemporaryStream errors;
    write_test_report({console.get(), errors.get(), disk, "records.txt", nullptr},
                      {"Ann", 20, -12, 12, 19, ANN_START, ANN_END, 95.0, nullptr});
    EXPECT_EQ(console.contents(), ANN_CONSOLE);
    EXPECT_EQ(errors.contents(),
              "quorvil: records.txt: No space left on device; this test was not recorded, but the file may hold part "
              "of it\n");
}

TEST_F(TestReport, SaysNothingOnStandardErrorWhenTheTestWasRecorded) {
    std::string errors;
    report_ann(&errors);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(records(), ANN_BLOCK);
}

// Nothing about the file is carried from one report to the next: the second makes it anew, and it
// holds that one block alone.
TEST_F(TestReport, MakesTheRecordsFileAgainWhenItWasDeleted) {
    report_ann();
    std::filesystem::remove("records.txt");
    report_ann();
    EXPECT_EQ(records(), ANN_BLOCK);
}

}  // namespace
