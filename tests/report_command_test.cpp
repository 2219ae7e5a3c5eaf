// The report's command line: what it reads, where it writes, what it says
// and the status it ends with.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "records/text_file.h"
#include "records_text.h"
#include "report/views/page/html_page.h"
#include "report/views/page/page_tables.h"
#include "report/views/rows/answer_rows.h"
#include "report/views/text/display_text.h"
#include "report_run.h"
#include "scratch_directory.h"
#include "small_disk.h"

namespace {

const std::string USAGE = "Usage: quorvil-report [OPTIONS] [FILE...]\n";
const std::string CSV_HEAD =
    "student,start,end,elapsed_seconds,factor_bound,right,problems,percent,grade,score,source\r\n";
const std::string ANN_ROW = "Ann,2024-03-04T09:05:07,2024-03-04T09:06:42,95,12,19,20,95,A,19,records.txt\r\n";

const std::string ANSWER_LINE = "Ann\tMon Mar 04 09:05:07 2024\t1\t7 * 8\t56\t56\tright\t1.5\n";

class ReportCommand : public InScratchDirectory {
protected:
    void SetUp() override {
        InScratchDirectory::SetUp();
        setenv("TZ", "UTC0", 1);
        tzset();
    }
};

struct UsageCase {
    const char* what;
    std::vector<std::string> arguments;
    std::string message;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.what; }

class UsageErrors : public ReportCommand, public ::testing::WithParamInterface<UsageCase> {};

// Nothing but the message and the usage line is written: no report, and no
// output file.
TEST_P(UsageErrors, EndWithStatusTwoAndTheUsageLine) {
    write_file("records.txt", block());
    std::vector<std::string> arguments = {"-o", "report.out"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const ReportRun run = run_report_with(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "quorvil-report: " + GetParam().message + "\n" + USAGE);
    EXPECT_FALSE(std::filesystem::exists("report.out"));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, UsageErrors,
    ::testing::Values(
        UsageCase{"unknown_option", {"--colour"}, "The following argument was not expected: --colour"},
        UsageCase{"unknown_format",
                  {"--format", "pdf"},
                  "--format: pdf not in {table,tests,facts,csv,jsonl,html,xlsx,roster}"},
        UsageCase{"no_such_date", {"--since", "2024-02-30"}, "--since: not a date of the form YYYY-MM-DD: 2024-02-30"},
        UsageCase{
            "date_of_another_form", {"--until", "4 March"}, "--until: not a date of the form YYYY-MM-DD: 4 March"},
        UsageCase{"student_without_a_name", {"--student"}, "--student: 1 required NAME missing"},
        UsageCase{"rows_of_a_view", {"--rows", "answers"}, "--rows answers needs --format csv or --format jsonl"},
        UsageCase{"mark_before_no_csv", {"--bom", "--format", "jsonl"}, "--bom needs --format csv"},
        UsageCase{"fluent_at_no_time", {"--fluent", "0"}, "--fluent: not seconds from 0.1 to 3600 such as 3 or 2.5: 0"},
        // The drill takes tenths of a second, so the report does too.
        UsageCase{"fluent_finer_than_tenths",
                  {"--fluent", "2.25"},
                  "--fluent: not seconds from 0.1 to 3600 such as 3 or 2.5: 2.25"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ReportCommand, RefusesToWriteOverARecordsFileItReads) {
    write_file("records.txt", block());
    const ReportRun run = run_report_with({"-o", "./records.txt", "records.txt"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "quorvil-report: -o ./records.txt would overwrite a records file it reads\n" + USAGE);
    EXPECT_EQ(contents_of("records.txt"), block());
}

struct GuardCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> arguments;
    std::string message;
};

void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.what; }

class OutputGuard : public ReportCommand, public ::testing::WithParamInterface<GuardCase> {};

// A class's files are never written over, whether the report reads them or
// not: status 2, and every file as it was.
TEST_P(OutputGuard, RefusesToWriteOverAClassFile) {
    for (const auto& [name, text] : GetParam().files) {
        write_file(name, text);
    }
    const ReportRun run = run_report_with(GetParam().arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "quorvil-report: -o " + GetParam().message + "\n" + USAGE);
    for (const auto& [name, text] : GetParam().files) {
        EXPECT_EQ(contents_of(name), text) << name;
    }
}

const std::pair<std::string, std::string> RECORDS{"records.txt", block()};
const std::pair<std::string, std::string> ANSWERS{"answers.txt", ANSWER_LINE};

INSTANTIATE_TEST_SUITE_P(OutputFiles, OutputGuard,
                         ::testing::Values(GuardCase{"answers_beside_in_csv",
                                                     {RECORDS, ANSWERS},
                                                     {"--format", "csv", "-o", "answers.txt", "records.txt"},
                                                     "answers.txt would overwrite the answers beside records.txt"},
                                           GuardCase{"answers_beside_in_the_table",
                                                     {RECORDS, ANSWERS},
                                                     {"-o", "answers.txt", "records.txt"},
                                                     "answers.txt would overwrite the answers beside records.txt"},
                                           GuardCase{"answers_beside_in_tests",
                                                     {RECORDS, ANSWERS},
                                                     {"--format", "tests", "-o", "answers.txt"},
                                                     "answers.txt would overwrite the answers beside records.txt"},
                                           GuardCase{"answers_beside_in_json_lines",
                                                     {RECORDS, ANSWERS},
                                                     {"--format", "jsonl", "-o", "./answers.txt", "records.txt"},
                                                     "./answers.txt would overwrite the answers beside records.txt"},
                                           GuardCase{"records_not_read",
                                                     {RECORDS, {"other.txt", block("Bob")}},
                                                     {"-o", "records.txt", "other.txt"},
                                                     "records.txt would overwrite a records file"},
                                           GuardCase{
                                               "records_with_a_mark_not_read",
                                               {{"other.txt", block("Bob")}, {"copy.txt", "\xEF\xBB\xBF" + block()}},
                                               {"--format", "csv", "-o", "copy.txt", "other.txt"},
                                               "copy.txt would overwrite a records file"},
                                           GuardCase{"answers_elsewhere",
                                                     {RECORDS, {"last-term.txt", ANSWER_LINE}},
                                                     {"--format", "xlsx", "-o", "last-term.txt"},
                                                     "last-term.txt would overwrite an answers file"},
                                           GuardCase{"the_roster",
                                                     {RECORDS, {"class.txt", "Ann\nBob\n"}},
                                                     {"--roster", "class.txt", "-o", "class.txt"},
                                                     "class.txt would overwrite the roster it reads"}),
                         [](const auto& info) { return std::string(info.param.what); });

// What could drive a terminal goes out as \u escapes: the name stays exact,
// the terminal safe.
TEST_F(ReportCommand, EscapesInJsonLinesEveryCharacterThatDrivesATerminal) {
    const std::string name =
        "A\x7F"
        "B\xC2\x9B[2J\xE2\x80\xAE"
        "C\xE2\x81\xA6"
        "D\xE2\x80\xA8"
        "E\xE2\x80\xA9"
        "F\x1B]0;x\x07";
    write_file("records.txt", block(name));
    const ReportRun run = run_report_with({"--format", "jsonl"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output.substr(0, run.output.find(",\"start\"")),
              "{\"student\":\"A\\u007fB\\u009b[2J\\u202eC\\u2066D\\u2028E\\u2029F\\u001b]0;x\\u0007\"");
    write_file("answers.txt", "Zo\xC3\xAB\xC2\x85\tMon Mar 04 09:05:07 2024\t1\t7 * 8\t56\t56\tright\t1.5\n");
    EXPECT_EQ(run_report_with({"--format", "jsonl", "--rows", "answers"}).output.substr(0, 23),
              "{\"student\":\"Zo\xC3\xAB\\u0085\"");
}

// As Notepad saves them: a byte-order mark and CR LF, read as any other;
// UTF-16 is refused, named, as a file that could not be read.
TEST_F(ReportCommand, ReadsFilesSavedByNotepadAndRefusesUtf16) {
    BlockLines lines;
    write_file("records.txt", "\xEF\xBB\xBF" + lines.text("\r\n"));
    write_file("answers.txt", "\xEF\xBB\xBF" + ANSWER_LINE);
    const ReportRun marked = run_report_with({"--format", "csv", "--rows", "answers"});
    EXPECT_EQ(marked.status, 0);
    EXPECT_EQ(marked.errors, "");
    EXPECT_EQ(marked.output.substr(marked.output.find('\n') + 1, 4), "Ann,");
    EXPECT_EQ(run_report_with({"--format", "csv"}).output, CSV_HEAD + ANN_ROW);

    write_file("utf16.txt", std::string("\xFF\xFE-\0-\0", 6));
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--format", "csv", "utf16.txt", "records.txt"},
          std::vector<std::string>{"--format", "table", "utf16.txt", "records.txt"}}) {
        const ReportRun refused = run_report_with(arguments);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.errors, "quorvil-report: utf16.txt: saved as UTF-16; save it as UTF-8\n");
    }
    const ReportRun piped = run_report_with({"--format", "csv", "-"}, std::string("\xFE\xFF\0-\0-", 6));
    EXPECT_EQ(piped.status, 1);
    EXPECT_EQ(piped.errors,
              "quorvil-report: (standard input): saved as UTF-16; save it as UTF-8\nNo tests were found.\n");
}

// A report written before may be written over, as a file of any other text.
TEST_F(ReportCommand, WritesOverAReportWrittenBefore) {
    write_file("records.txt", block());
    for (const char* before : {"an old report\n", ""}) {
        write_file("out.csv", before);
        const ReportRun run = run_report_with({"--format", "csv", "-o", "out.csv"});
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(contents_of("out.csv"), CSV_HEAD + ANN_ROW);
    }
}

// The files of a folder, but for those named.
std::vector<std::string> files_here() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A report that cannot be whole leaves the old one as it was, in every
// format, and leaves nothing beside it.
TEST_F(ReportCommand, KeepsTheOldReportWhenAFileNamedCannotBeRead) {
    write_file("records.txt", block());
    const std::string old = "last week's report\n";
    for (const char* format : {"table", "tests", "csv", "jsonl", "html", "facts", "xlsx"}) {
        write_file("keep.out", old);
        const ReportRun run = run_report_with({"--format", format, "-o", "keep.out", "records.txt", "nosuch.txt"});
        EXPECT_EQ(run.status, 1) << format;
        EXPECT_EQ(run.errors,
                  "quorvil-report: nosuch.txt: No such file or directory\n"
                  "quorvil-report: keep.out: the report was not written, as not every file could be "
                  "read; the file is left as it was\n")
            << format;
        EXPECT_EQ(contents_of("keep.out"), old) << format;
        EXPECT_EQ(files_here(), (std::vector<std::string>{"keep.out", "records.txt"})) << format;
    }
}

// Put in place, the new report keeps the old one's permissions, and a link
// still leads to it.
TEST_F(ReportCommand, PutsTheReportInPlaceOfTheFileALinkLeadsToWithItsPermissions) {
    write_file("records.txt", block());
    write_file("target.csv", "old\n");
    std::filesystem::permissions("target.csv", std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_write |
                                                   std::filesystem::perms::group_read);
    std::filesystem::create_symlink("target.csv", "link.csv");
    const ReportRun run = run_report_with({"--format", "csv", "-o", "link.csv"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(std::filesystem::is_symlink("link.csv"));
    EXPECT_EQ(contents_of("target.csv"), CSV_HEAD + ANN_ROW);
    EXPECT_EQ(std::filesystem::status("target.csv").permissions(), std::filesystem::perms::owner_read |
                                                                       std::filesystem::perms::owner_write |
                                                                       std::filesystem::perms::group_read);
    EXPECT_EQ(files_here(), (std::vector<std::string>{"link.csv", "records.txt", "target.csv"}));
}

// On a disk filled to the brim, the old report stays whole, a spreadsheet
// too, whose library does not see its own writes fail; nothing is left
// beside them.
TEST_F(ReportCommand, KeepsTheOldReportWhenTheDiskIsFull) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "mounting a small disk takes root";
    }
    SmallDisk disk("4m");
    ASSERT_TRUE(disk.mounted());
    std::string records;
    for (int test = 0; test < 20000; ++test) {
        records += block("Student " + std::to_string(test % 600));
    }
    write_file("records.txt", records);
    for (const char* format : {"csv", "xlsx"}) {
        const std::string output = std::string("disk/class.") + format;
        ASSERT_EQ(run_report_with({"--format", format, "-o", output, "--student", "Student 1"}).status, 0);
        const std::string good = contents_of(output);
        SmallDisk::fill();
        const ReportRun run = run_report_with({"--format", format, "-o", output});
        EXPECT_EQ(run.status, 1) << format;
        EXPECT_NE(run.errors, "") << format;
        EXPECT_EQ(contents_of(output), good) << format;
        SmallDisk::free_space();
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("disk"), std::filesystem::directory_iterator()), 1)
            << format;
        std::filesystem::remove(output);
    }
}

// Standard input was read after -o had emptied its file.
TEST_F(ReportCommand, RefusesToWriteOverTheFileOnStandardInput) {
    write_file("keep.txt", block());
    std::FILE* input = std::fopen("keep.txt", "rb");
    ASSERT_NE(input, nullptr);
    const TemporaryStream out;
    const TemporaryStream errors;
    const char* const argv[] = {"quorvil-report", "--format", "csv", "-o", "keep.txt", "-"};
    const int status = run_report(
        6, argv, {input, out.get(), errors.get(), false}, [] { return NOW; }, system_disk(), LAB_SETTINGS);
    std::fclose(input);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(errors.contents(), "quorvil-report: -o keep.txt would overwrite a records file it reads\n" + USAGE);
    EXPECT_EQ(contents_of("keep.txt"), block());
}

// The calendar drew every day between the first test and the last: two
// tests 9,998 years apart made a page of 322 MB.
TEST_F(ReportCommand, MakesAPageThatGrowsWithTheTestsNotWithTheYearsBetweenThem) {
    BlockLines first;
    first.end = "Ending time:    Mon Jan 01 00:00:00    1";
    first.start = "Starting time:  Mon Jan 01 00:00:00    1";
    first.set_results(19, "0");
    BlockLines last = first;
    last.end = "Ending time:    Fri Dec 31 23:59:59 9999";
    last.start = "Starting time:  Fri Dec 31 23:59:59 9999";
    write_file("records.txt", first.text() + last.text());
    const ReportRun run = run_report_with({"--format", "html"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_LT(run.output.size(), 64U * 1024U);
    // The first Monday of year 1 and the last Friday of 9999, each a year
    // of its own, each with its count.
    const std::string calendar = run.output.substr(run.output.find("<svg class=\"calendar\""));
    EXPECT_NE(calendar.find(">1</text>"), std::string::npos);
    EXPECT_NE(calendar.find(">9999</text>"), std::string::npos);
    EXPECT_NE(calendar.find("<path class=\"t1\" d=\"M34 39.5h15M102 270.5h15\"/>"), std::string::npos) << calendar;
    EXPECT_NE(calendar.find("<text class=\"count\" x=\"41.5 109.5\" y=\"43.5 274.5\">11</text>"), std::string::npos);
}

// Rows were cut at 256 and 512 bytes: the tests view printed only the name
// of a test of 1e+300 seconds, and the page left its row open. The rows
// keep every digit; a column shows the time as recorded.
TEST_F(ReportCommand, WritesEveryAcceptedValueWholeInEveryFormat) {
    BlockLines lines;
    lines.range = "Factor range [-2147483647,2147483647]";
    lines.set_results(20, "1e+300");
    write_file("records.txt", lines.text());
    const std::string seconds = "1" + std::string(300, '0');
    const std::string tests = run_report_with({"--format", "tests"}).output;
    EXPECT_NE(tests.find("    1e+300  [-2147483647,2147483647]  20/20   100  A+         0  Ann\n"), std::string::npos)
        << tests;
    EXPECT_NE(tests.find("Ann          1     20        20  100.0%           0   1e+300\n"), std::string::npos) << tests;
    const std::string page = run_report_with({"--format", "html"}).output;
    EXPECT_NE(page.find("<td>1e+300<td>[-2147483647,2147483647]<td>20 of 20<td>100%<td>A+<td>0</tbody>"),
              std::string::npos);
    EXPECT_NE(run_report_with({"--format", "csv"}).output.find("," + seconds + ",2147483647,"), std::string::npos);
    EXPECT_NE(run_report_with({"--format", "jsonl"}).output.find(":" + seconds + ",\"factor_bound\":2147483647,"),
              std::string::npos);
}

struct HostileName {
    const char* what;
    std::string name;
    std::string shown;  // as every terminal view and CSV show it
};

void PrintTo(const HostileName& c, std::ostream* os) { *os << c.what; }

class HostileNames : public ReportCommand, public ::testing::WithParamInterface<HostileName> {};

const std::string REPLACEMENT = "\xEF\xBF\xBD";

// A name could retitle or recolour the terminal a CSV was printed on,
// reorder its row, or make a CSV reader refuse the file.
TEST_P(HostileNames, ShowAsReplacementCharactersInTheTerminalViewsAndCsv) {
    write_file("records.txt", block(GetParam().name));
    for (const char* format : {"table", "tests", "csv"}) {
        const ReportRun run = run_report_with({"--format", format});
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.output.find(GetParam().shown), std::string::npos) << format << ": " << run.output;
        EXPECT_EQ(run.output.find(GetParam().name), std::string::npos) << format;
    }
    const std::string page = run_report_with({"--format", "html"}).output;
    EXPECT_NE(page.find("<h2><bdi>" + GetParam().shown + "</bdi></h2>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Names, HostileNames,
                         ::testing::Values(HostileName{"title_sequence", "Ann\x1b]0;pwned\x07",
                                                       "Ann" + REPLACEMENT + "]0;pwned" + REPLACEMENT},
                                           HostileName{"colour_sequence", "\x1b[31mAnn", REPLACEMENT + "[31mAnn"},
                                           HostileName{"invalid_byte", "Ann\xff", "Ann" + REPLACEMENT},
                                           HostileName{"right_to_left_override",
                                                       "Ann\xE2\x80\xAE"
                                                       "naB",
                                                       "Ann" + REPLACEMENT + "naB"},
                                           HostileName{"isolate",
                                                       "\xE2\x81\xA6"
                                                       "Ann",
                                                       REPLACEMENT + "Ann"},
                                           HostileName{"line_separator",
                                                       "Ann\xE2\x80\xA8"
                                                       "Bob",
                                                       "Ann" + REPLACEMENT + "Bob"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(ReportCommand, ShowsHelpAndVersion) {
    const ReportRun help = run_report_with({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find(USAGE), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("--fold-names"), std::string::npos);
    const ReportRun version = run_report_with({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, std::string("quorvil-report ") + PROGRAM_VERSION + "\n");
}

TEST_F(ReportCommand, ReadsRecordsTxtHereWhenNoFileIsNamed) {
    write_file("records.txt", block());
    const ReportRun run = run_report_with({"--format", "csv"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, CSV_HEAD + ANN_ROW);
    EXPECT_EQ(run.errors, "");
}

TEST_F(ReportCommand, ReadsStandardInputForADash) {
    const ReportRun run = run_report_with({"--format", "csv", "-"}, "junk\n" + block());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              CSV_HEAD + "Ann,2024-03-04T09:05:07,2024-03-04T09:06:42,95,12,19,20,95,A,19,(standard input)\r\n");
    EXPECT_EQ(run.errors, "(standard input):1: skipped: text outside a record\n1 tests read, 1 skipped\n");
}

// The files that can be read are reported all the same.
TEST_F(ReportCommand, NamesAFileThatCannotBeReadAndEndsWithStatusOne) {
    write_file("records.txt", block());
    std::filesystem::create_directory("folder");
    const ReportRun run = run_report_with({"--format", "csv", "missing.txt", "records.txt", "folder"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, CSV_HEAD + ANN_ROW);
    EXPECT_EQ(run.errors,
              "quorvil-report: missing.txt: No such file or directory\nquorvil-report: folder: Is a directory\n");
}

TEST_F(ReportCommand, WritesToTheFileNamedAndSaysWhenItCannot) {
    write_file("records.txt", block());
    const ReportRun written = run_report_with({"--format", "csv", "-o", "out.csv"});
    EXPECT_EQ(written.status, 0);
    EXPECT_EQ(written.output, "");
    EXPECT_EQ(contents_of("out.csv"), CSV_HEAD + ANN_ROW);

    const ReportRun full = run_report_with({"--format", "csv", "-o", "/dev/full"});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.errors, "quorvil-report: /dev/full: No space left on device\n");
    const ReportRun nowhere = run_report_with({"-o", "no/such/folder/out.txt"});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(nowhere.errors, "quorvil-report: no/such/folder/out.txt: No such file or directory\n");
}

struct SkipCase {
    const char* what;
    std::vector<std::string> arguments;
    int status;
    std::string errors;
};

void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.what; }

class SkippedText : public ReportCommand, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkippedText, IsWarnedOfAndFailsOnlyAStrictReport) {
    write_file("records.txt", block() + "a note\n" + block().substr(0, 40));
    std::vector<std::string> arguments = GetParam().arguments;
    arguments.insert(arguments.end(), {"--format", "csv"});
    const ReportRun run = run_report_with(arguments);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.output, CSV_HEAD + ANN_ROW);
    EXPECT_EQ(run.errors, GetParam().errors);
}

const std::string WARNINGS =
    "records.txt:10: skipped: text outside a record\nrecords.txt:11: skipped: incomplete record at end of "
    "file\n1 tests read, 2 skipped\n";

INSTANTIATE_TEST_SUITE_P(Options, SkippedText,
                         ::testing::Values(SkipCase{"plain", {}, 0, WARNINGS},
                                           SkipCase{"strict", {"--strict"}, 1, WARNINGS},
                                           SkipCase{"quiet", {"--quiet"}, 0, ""},
                                           SkipCase{"strict_and_quiet", {"--strict", "--quiet"}, 1, ""}),
                         [](const auto& info) { return std::string(info.param.what); });

// Ann in three spellings, Bob, and a test whose start is unknown.
std::string class_file() {
    BlockLines unknown;
    unknown.student = "Test results for Bob:";
    unknown.start = "Starting time:  ??? ??? ?? ??:??:?? ????";
    BlockLines later;
    later.student = "Test results for  ANN:";
    later.start = "Starting time:  Tue Mar 05 09:05:07 2024";
    later.end = "Ending time:    Tue Mar 05 09:06:42 2024";
    return block() + block("ann ") + block("Bob") + unknown.text() + later.text();
}

struct FilterCase {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<std::string> students;  // of each row, in order
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.what; }

class Filters : public ReportCommand, public ::testing::WithParamInterface<FilterCase> {};

// An answer for each test of class_file(), the names escaped as the drill
// writes them.
std::string class_answers() {
    std::string text;
    for (const char* test :
         {"Ann\tMon Mar 04 09:05:07 2024", "ann \tMon Mar 04 09:05:07 2024", "Bob\tMon Mar 04 09:05:07 2024",
          "Bob\t??? ??? ?? ??:??:?? ????", " ANN\tTue Mar 05 09:05:07 2024"}) {
        text += std::string(test) + "\t1\t7 * 8\t56\t56\tright\t1.5\n";
    }
    return text;
}

// The first field of each row after the header.
std::vector<std::string> students_of(const std::string& csv) {
    std::vector<std::string> students;
    for (std::size_t at = csv.find('\n') + 1; at < csv.size(); at = csv.find('\n', at) + 1) {
        students.push_back(csv.substr(at, csv.find(',', at) - at));
    }
    return students;
}

TEST_P(Filters, LeaveOutTheTestsAndAnswersTheyDoNotSelect) {
    write_file("records.txt", class_file());
    write_file("answers.txt", class_answers());
    for (const char* rows : {"tests", "answers"}) {
        std::vector<std::string> arguments = GetParam().arguments;
        arguments.insert(arguments.end(), {"--format", "csv", "--rows", rows});
        const ReportRun run = run_report_with(arguments);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(students_of(run.output), GetParam().students) << rows;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, Filters,
    ::testing::Values(FilterCase{"none", {}, {"Bob", "Ann", "ann ", "Bob", " ANN"}},
                      FilterCase{"one_student", {"--student", "Ann"}, {"Ann"}},
                      FilterCase{"students_repeated", {"--student", "Ann", "--student", "Bob"}, {"Bob", "Ann", "Bob"}},
                      FilterCase{"folded_names", {"--fold-names", "--student", "ANN "}, {"ANN", "ANN", "ANN"}},
                      FilterCase{"since_the_day_inclusive", {"--since", "2024-03-05"}, {" ANN"}},
                      FilterCase{"until_the_day_inclusive", {"--until", "2024-03-04"}, {"Ann", "ann ", "Bob"}},
                      FilterCase{"a_period_without_tests", {"--since", "2024-03-06", "--until", "2024-04-01"}, {}}),
    [](const auto& info) { return std::string(info.param.what); });

// Weekly copies of one computer's growing records: each test counts once,
// as in the first file named, and each copy tells how many of its tests were
// read before, which fails no strict report. Within one file every block
// counts. Rows come by their start.
TEST_F(ReportCommand, CountsATestReadAgainFromAnotherFileOnce) {
    BlockLines later;
    later.student = "Test results for Bob:";
    later.end = "Ending time:    Tue Mar 05 09:06:42 2024";
    later.start = "Starting time:  Tue Mar 05 09:05:07 2024";
    write_file("week1.txt", block("Bob"));
    write_file("week2.txt", block("Bob") + later.text());
    write_file("week3.txt", block("Bob") + later.text() + block("Cy") + block("Cy"));
    const ReportRun run = run_report_with({"--format", "csv", "--strict", "week1.txt", "week2.txt", "week3.txt"});
    EXPECT_EQ(run.status, 0);
    const std::string bob = "Bob,2024-03-04T09:05:07,2024-03-04T09:06:42,95,12,19,20,95,A,19,week1.txt\r\n";
    const std::string cy = "Cy,2024-03-04T09:05:07,2024-03-04T09:06:42,95,12,19,20,95,A,19,week3.txt\r\n";
    EXPECT_EQ(run.output, CSV_HEAD + bob + cy + cy +
                              "Bob,2024-03-05T09:05:07,2024-03-05T09:06:42,95,12,19,20,95,A,19,week2.txt\r\n");
    EXPECT_EQ(run.errors,
              "week2.txt: 1 tests already read from week1.txt\n"
              "week3.txt: 1 tests already read from week1.txt\n"
              "week3.txt: 1 tests already read from week2.txt\n");
    // The table counts Bob's two tests, not five.
    const ReportRun table = run_report_with({"week1.txt", "week2.txt", "week3.txt"});
    EXPECT_NE(table.output.find("\nBob          2  "), std::string::npos) << table.output;
}

// A pipe named as a file, as a shell's <(...) names one, gives all it holds
// to every view, also to those that read each file twice.
TEST_F(ReportCommand, ReadsAPipeNamedAsAFileWhole) {
    const std::string text = started("Bob", "10:00:00") + started("Ann", "09:00:00") + block("Cy").substr(0, 150);
    write_file("records.txt", text);
    for (const std::vector<std::string>& options : {std::vector<std::string>{},
                                                    {"--format", "csv"},
                                                    {"--format", "csv", "--fold-names"},
                                                    {"--format", "tests"}}) {
        std::vector<std::string> arguments = options;
        arguments.push_back("records.txt");
        const ReportRun from_file = run_report_with(arguments);
        ASSERT_EQ(mkfifo("pipe", 0600), 0);
        std::thread writer([&] { std::ofstream("pipe", std::ios::binary) << text; });
        arguments.back() = "pipe";
        const ReportRun from_pipe = run_report_with(arguments);
        writer.join();
        std::filesystem::remove("pipe");
        EXPECT_EQ(from_pipe.status, 0);
        EXPECT_EQ(from_pipe.output, std::regex_replace(from_file.output, std::regex("records\\.txt"), "pipe"));
        EXPECT_EQ(from_pipe.errors, std::regex_replace(from_file.errors, std::regex("records\\.txt"), "pipe"));
    }
}

// With several files the page's tests say where each was read from.
TEST_F(ReportCommand, ShowsTheSourceOfEachTestOnThePageOfSeveralFiles) {
    BlockLines later;
    later.start = "Starting time:  Tue Mar 05 09:05:07 2024";
    later.end = "Ending time:    Tue Mar 05 09:06:42 2024";
    write_file("lab.txt", block());
    write_file("library.txt", later.text());
    const std::string two = run_report_with({"--format", "html", "lab.txt", "library.txt"}).output;
    EXPECT_NE(two.find("<th>Score</th><th>Source</th></tr>"), std::string::npos);
    const std::size_t first = two.find("<td class=\"name\">lab.txt<tr>");
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(two.find("<td class=\"name\">library.txt</tbody>", first), std::string::npos);
    const std::string one = run_report_with({"--format", "html", "lab.txt"}).output;
    EXPECT_EQ(one.find("<th>Source</th>"), std::string::npos);
}

const std::string ANSWERS_HEAD = "student,start,number,question,answer,given,right,seconds,source\r\n";
const std::string ANSWER_ROW = "Ann,2024-03-04T09:05:07,1,7 * 8,56,56,true,1.5,";

// However the answers beside the records are named, or given on standard
// input, each line is read once; a file is told by what it holds.
TEST_F(ReportCommand, ReadsTheAnswersBesideTheRecordsOnceWhereverTheyAreNamed) {
    std::filesystem::create_directory("class");
    write_file("class/records.txt", block());
    write_file("class/answers.txt", ANSWER_LINE);
    write_file("class/week 1.txt", ANSWER_LINE);
    // A copy holds the same answers, which count once.
    const std::string repeated = "class/week 1.txt: 1 answers already read from class/answers.txt\n";
    struct Case {
        std::vector<std::string> files;
        std::string source;  // of the one row
        std::string errors;
    };
    const std::vector<Case> cases = {
        {{"class/records.txt"}, "class/answers.txt", ""},
        {{"class/records.txt", "class/answers.txt"}, "class/answers.txt", ""},
        {{"class/answers.txt", "./class/records.txt"}, "class/answers.txt", ""},
        {{"class/answers.txt"}, "class/answers.txt", ""},
        {{"class/week 1.txt"}, "class/week 1.txt", ""},
        {{"class/records.txt", "class/week 1.txt"}, "class/answers.txt", repeated},
        {{"-"}, "(standard input)", ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"--format", "csv", "--rows", "answers"};
        arguments.insert(arguments.end(), c.files.begin(), c.files.end());
        const ReportRun run = run_report_with(arguments, ANSWER_LINE);
        EXPECT_EQ(run.status, 0) << c.files.back();
        EXPECT_EQ(run.output, ANSWERS_HEAD + ANSWER_ROW + c.source + "\r\n") << c.files.back();
        EXPECT_EQ(run.errors, c.errors) << c.files.back();
    }
    std::filesystem::current_path("class");
    EXPECT_EQ(run_report_with({"--format", "csv", "--rows", "answers"}).output,
              ANSWERS_HEAD + ANSWER_ROW + "answers.txt\r\n");
    // Views that show no answers leave the file beside alone.
    EXPECT_EQ(run_report_with({"--format", "csv"}).output, CSV_HEAD + ANN_ROW);
}

TEST_F(ReportCommand, RefusesToWriteOverTheAnswersBesideTheRecords) {
    write_file("records.txt", block());
    write_file("answers.txt", ANSWER_LINE);
    const ReportRun run = run_report_with({"--format", "html", "-o", "answers.txt"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "quorvil-report: -o answers.txt would overwrite an answers file it reads\n" + USAGE);
    EXPECT_EQ(contents_of("answers.txt"), ANSWER_LINE);
}

// A copy made while a test's answers were being written holds some of
// them; a later copy holds them all, and those read before count once.
TEST_F(ReportCommand, CountsAnAnswerReadAgainFromAnotherFileOnce) {
    std::string lines[3];
    for (int number = 1; number <= 3; ++number) {
        lines[number - 1] =
            "Ann\tMon Mar 04 09:05:07 2024\t" + std::to_string(number) + "\t7 * 8\t56\t56\tright\t1.5\n";
    }
    write_file("monday.txt", lines[0] + lines[1] + lines[2].substr(0, 20));
    write_file("friday.txt", lines[0] + lines[1] + lines[2]);
    const ReportRun run = run_report_with({"--format", "csv", "--rows", "answers", "monday.txt", "friday.txt"});
    EXPECT_EQ(run.status, 0);
    const std::string row = "Ann,2024-03-04T09:05:07,N,7 * 8,56,56,true,1.5,friday.txt\r\n";
    std::string rows = ANSWERS_HEAD;
    for (const char number : {'1', '2'}) {
        rows += std::string(row).replace(row.find(",N,"), 3, std::string(",") + number + ",");
    }
    rows =
        std::regex_replace(rows, std::regex("friday"), "monday") + std::string(row).replace(row.find(",N,"), 3, ",3,");
    EXPECT_EQ(run.output, rows);
    EXPECT_EQ(run.errors,
              "monday.txt:3: skipped: unfinished answer line at end of file\n"
              "friday.txt: 2 answers already read from monday.txt\n"
              "0 tests read, 0 skipped; 3 answers read, 1 skipped\n");
}

// Two children called Ann started together on two computers, which drew
// the same problems: their answers are two tests, though single lines
// match, and a copy of either counts once.
TEST_F(ReportCommand, KnowsATestsAnswersByAllTheirLines) {
    const std::string start = "\tMon Mar 04 09:05:07 2024\t";
    const std::string first = "Ann" + start + "1\t7 * 8\t56\t56\tright\t1.5\n";
    const std::string on_one = first + "Ann" + start + "2\t6 * 9\t54\t54\tright\t2.0\n";
    const std::string on_two = first + "Ann" + start + "2\t6 * 9\t54\t45\twrong\t2.0\n";
    write_file("one.txt", on_one);
    write_file("two.txt", on_two);
    write_file("copy.txt", on_one);
    for (const std::vector<std::string>& rows : {std::vector<std::string>{"--format", "csv", "--rows", "answers"},
                                                 std::vector<std::string>{"--format", "csv", "--rows", "facts"}}) {
        std::vector<std::string> arguments = rows;
        arguments.insert(arguments.end(), {"one.txt", "two.txt", "copy.txt"});
        const ReportRun run = run_report_with(arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "copy.txt: 2 answers already read from one.txt\n");
        if (rows.back() == "answers") {
            EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 5) << run.output;
        } else {
            EXPECT_EQ(run.output, std::string(FACTS_CSV_HEADER) + "Ann,6 * 9,2,1,0,2.0\r\nAnn,7 * 8,2,0,0,1.5\r\n");
        }
    }
}

// Every bad line is named with its line; the answers are counted apart.
TEST_F(ReportCommand, WarnsOfEachSkippedAnswerAndFailsAStrictReport) {
    write_file("records.txt", block());
    write_file("answers.txt", ANSWER_LINE + "Ann\tMon Mar 04 09:05:07 2024\t2\t7 * 8\t57\t57\tright\t1.5\n" +
                                  ANSWER_LINE + ANSWER_LINE.substr(0, 30));
    const std::string warnings =
        "answers.txt:2: skipped: answer not that of the question\n"
        "answers.txt:4: skipped: unfinished answer line at end of file\n"
        "1 tests read, 0 skipped; 2 answers read, 2 skipped\n";
    for (const auto& [strict, status] : {std::pair{false, 0}, std::pair{true, 1}}) {
        std::vector<std::string> arguments = {"--format", "csv", "--rows", "answers"};
        if (strict) {
            arguments.push_back("--strict");
        }
        const ReportRun run = run_report_with(arguments);
        EXPECT_EQ(run.status, status);
        EXPECT_EQ(run.output, ANSWERS_HEAD + ANSWER_ROW + "answers.txt\r\n" + ANSWER_ROW + "answers.txt\r\n");
        EXPECT_EQ(run.errors, warnings);
    }
}

// 6 * 7 answered right in 4 seconds each time is slow, but fluent when the
// limit is 4 seconds; a test recorded without answers is named.
TEST_F(ReportCommand, JudgesFluencyByTheLimitGivenAndNamesTestsNotDiagnosed) {
    BlockLines earlier;
    earlier.start = "Starting time:  Sun Mar 03 09:05:07 2024";
    write_file("records.txt", earlier.text() + block());
    std::string answers;
    for (const char* question :
         {"1\t6 * 7\t42\t42\tright\t4.0", "2\t-7 * 6\t-42\t-42\tright\t4.0", "3\t-7 * -8\t56\t-56\twrong\t2.0"}) {
        answers += std::string("Ann\tMon Mar 04 09:05:07 2024\t") + question + "\n";
    }
    write_file("answers.txt", answers);
    const std::string heading =
        "Ann\n"
        "  Tests: 1 with answers, 1 not diagnosed (recorded before answers were kept)\n"
        "  To practise first, the review list today:\n"
        "    Fact   Asked  Wrong  Median s  Why\n"
        "    7 * 8      1      1       2.0  missed\n";
    const std::string slow = heading + "    6 * 7      2      0       4.0  slow\n  Sign slips: 1 of 1";
    EXPECT_EQ(run_report_with({"--format", "facts"}).output.substr(0, slow.size()), slow);
    const std::string fluent = heading + "  Sign slips: 1 of 1";
    EXPECT_EQ(run_report_with({"--format", "facts", "--fluent", "4"}).output.substr(0, fluent.size()), fluent);
}

// A test is diagnosed where answers with its start were read, whatever the
// order of the tests in their file.
TEST_F(ReportCommand, CountsTheTestsNotDiagnosedInAnyOrder) {
    const struct {
        const char* what;
        std::vector<int> days;
        std::string tests_line;
    } cases[] = {
        {"in time order", {3, 4, 5}, "  Tests: 1 with answers, 2 not diagnosed (recorded before answers were kept)\n"},
        {"out of order", {5, 3, 4}, "  Tests: 1 with answers, 2 not diagnosed (recorded before answers were kept)\n"},
        {"the answered one alone", {4}, "  Tests: 1 with answers\n"},
    };
    write_file("answers.txt", "Ann\tMon Mar 04 09:05:07 2024\t1\t6 * 7\t42\t42\tright\t2.0\n");
    for (const auto& each : cases) {
        std::string records;
        for (const int day : each.days) {
            BlockLines test;
            const char* weekdays[] = {"Sun", "Mon", "Tue"};
            test.start =
                std::string("Starting time:  ") + weekdays[day - 3] + " Mar 0" + std::to_string(day) + " 09:05:07 2024";
            records += test.text();
        }
        write_file("records.txt", records);
        const std::string output = run_report_with({"--format", "facts"}).output;
        EXPECT_EQ(output.substr(0, 4 + each.tests_line.size()), "Ann\n" + each.tests_line) << each.what;
    }
}

struct NothingCase {
    const char* what;
    std::vector<std::string> arguments;
    std::string output;
    std::string errors;
};

void PrintTo(const NothingCase& c, std::ostream* os) { *os << c.what; }

class NothingFound : public ReportCommand, public ::testing::WithParamInterface<NothingCase> {};

// Every view says when the filters chose nothing, and which filters; rows
// keep their header for the program that reads them, and are told so on
// standard error.
TEST_P(NothingFound, IsSaidWithTheFiltersThatChoseNoneAndStatusZero) {
    write_file("records.txt", block());
    write_file("answers.txt", ANSWER_LINE);
    std::vector<std::string> arguments = GetParam().arguments;
    arguments.insert(arguments.end(), {"--student", "Zed", "--since", "2024-03-01"});
    const ReportRun run = run_report_with(arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, GetParam().output);
    EXPECT_EQ(run.errors, GetParam().errors);
}

const std::string NOTHING = "No tests were found for Zed, from 2024-03-01.\n";

INSTANTIATE_TEST_SUITE_P(
    Views, NothingFound,
    ::testing::Values(NothingCase{"table", {}, NOTHING, ""},
                      NothingCase{"table_with_a_title", {"--title", "Week 10"}, "Week 10\n" + NOTHING, ""},
                      NothingCase{"tests", {"--format", "tests"}, NOTHING, ""},
                      NothingCase{"facts", {"--format", "facts"}, NOTHING, ""},
                      NothingCase{"csv", {"--format", "csv"}, CSV_HEAD, NOTHING},
                      NothingCase{"jsonl", {"--format", "jsonl"}, "", NOTHING},
                      NothingCase{"csv_answers",
                                  {"--format", "csv", "--rows", "answers"},
                                  ANSWERS_HEAD,
                                  "No answers were found for Zed, from 2024-03-01.\n"},
                      NothingCase{"jsonl_facts", {"--format", "jsonl", "--rows", "facts"}, "", NOTHING}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ReportCommand, HeadsTheViewsAndThePageWithTheTitleAndTheFiltersChosen) {
    write_file("records.txt", block() + block("Bob"));
    const std::vector<std::string> chosen = {"--title", "Class <2A>", "--student", "Ann",     "--student",
                                             "Bob",     "--student",  "Cy",        "--until", "2024-03-31"};
    std::vector<std::string> table = chosen;
    const ReportRun run = run_report_with(table);
    // Away since 4 March, counted to the last day chosen.
    EXPECT_EQ(run.output.substr(0, run.output.find("Student")),
              "Class <2A>\nTests for Ann, Bob and Cy, until 2024-03-31\n\n"
              "Needs attention\n  Ann: not practised for 27 days, since 2024-03-04\n"
              "  Bob: not practised for 27 days, since 2024-03-04\n\n");
    std::vector<std::string> page = chosen;
    page.insert(page.end(), {"--format", "html"});
    const std::string html = run_report_with(page).output;
    EXPECT_NE(html.find("<title>Class &lt;2A&gt;: 2 students, 2 tests for Ann, Bob and Cy, until 2024-03-31</title>"),
              std::string::npos);
    EXPECT_NE(html.find("<h1>Class &lt;2A&gt;</h1><p>2 students, 2 tests for Ann, Bob and Cy, until 2024-03-31, from "
                        "records.txt</p>"),
              std::string::npos);
    // Without them, the views are as they were.
    EXPECT_EQ(run_report_with({}).output.rfind("Student  Tests", 0), 0U);
}

// Folded names count as one student, shown by the most used spelling, trimmed;
// of spellings used as often, by the one a class list puts first.
TEST_F(ReportCommand, FoldedNamesAreOneStudentInTheTable) {
    write_file("records.txt", class_file());
    const ReportRun run = run_report_with({"--fold-names"});
    EXPECT_EQ(run.output,
              "Student  Tests  Last day    Last  Grade  Best   Mean  Bound  Trend\n"
              "ANN          3  2024-03-05   95%  A       95%  95.0%     12  95 95 95\n"
              "Bob          2  2024-03-04   95%  A       95%  95.0%     12  95 95\n");
}

// A roster gives its names to every spelling it lists, composed or not;
// the table lists who has no test too, and marks who is not on it.
TEST_F(ReportCommand, RosterNamesTheClassAndListsWhoHasNotPractised) {
    write_file("records.txt", block("Ann") + block("ANN") + block("Zoe\xCC\x88") + block("Bob"));
    write_file("roster.txt", "# Class 2A\nAnn = ANN\nZo\xC3\xAB\nDee\n");
    const ReportRun table = run_report_with({"--roster", "roster.txt"});
    ASSERT_EQ(table.status, 0) << table.errors;
    EXPECT_EQ(table.output,
              "Needs attention\n"
              "  Dee: no test yet\n"
              "\n"
              "Student  Tests  Last day    Last  Grade  Best   Mean  Bound  Trend\n"
              "Ann          2  2024-03-04   95%  A       95%  95.0%     12  95 95\n"
              "Zo\xC3\xAB          1  2024-03-04   95%  A       95%  95.0%     12  95\n"
              "Dee          0  -                                            no tests\n"
              "Bob *        1  2024-03-04   95%  A       95%  95.0%     12  95\n"
              "* not on the roster\n");

    const ReportRun page = run_report_with({"--roster", "roster.txt", "--format", "html"});
    EXPECT_NE(page.output.find("<td class=\"name\"><bdi>Dee</bdi><td class=\"n more\">0<td colspan=\"9\">no tests"),
              std::string::npos);
    EXPECT_NE(page.output.find("<bdi>Bob</bdi></a> (not on the roster)<td"), std::string::npos);
    EXPECT_NE(page.output.find("3 students, 4 tests"), std::string::npos);

    // Rows show the roster's name and the spelling recorded.
    const ReportRun rows = run_report_with({"--roster", "roster.txt", "--format", "csv", "--student", "Ann"});
    EXPECT_EQ(students_of(rows.output), (std::vector<std::string>{"Ann", "Ann"}));
    EXPECT_NE(rows.output.find(",records.txt,ANN\r\n"), std::string::npos);
    EXPECT_EQ(rows.output.rfind("student,start,end,elapsed_seconds,factor_bound,right,problems,percent,grade,score,"
                                "source,recorded_name\r\n",
                                0),
              0U);
}

// A teacher sets the roster and the fluency limit once, for the drill and
// the report: the lab's file, then the class folder's, then the options.
TEST_F(ReportCommand, TakesTheRosterAndTheFluencyLimitTheDrillIsSet) {
    std::filesystem::create_directory("class");
    write_file("class/records.txt", block("Ann") + block("ANN"));
    write_file("class/answers.txt", "ANN\tMon Mar 04 09:05:07 2024\t1\t6 * 7\t42\t42\tright\t4.0\n");
    write_file("class/roster.txt", "Ann = ANN\nDee\n");
    write_file("class/quorvil.ini", "# 2A\nroster = roster.txt\nbound = 12\n");
    write_file(LAB_SETTINGS, "roster = nobody.txt\nfluent = 4\n");
    const std::string listed =
        "Ann          2  2024-03-04   95%  A       95%  95.0%     12  95 95\n"
        "Dee          0  -                                            no tests\n";
    const ReportRun table = run_report_with({"class/records.txt"});
    ASSERT_EQ(table.status, 0) << table.errors;
    EXPECT_NE(table.output.find(listed), std::string::npos) << table.output;
    // Within the lab's limit of 4 seconds, 6 * 7 is fluent; the option wins.
    const ReportRun facts = run_report_with({"--format", "facts", "class/records.txt"});
    EXPECT_EQ(facts.output.find("6 * 7"), std::string::npos) << facts.output;
    const ReportRun limited = run_report_with({"--format", "facts", "--fluent", "3", "class/records.txt"});
    EXPECT_NE(limited.output.find("6 * 7      1      0       4.0  slow"), std::string::npos) << limited.output;
    write_file("other.txt", "Ann = ANN\nZed\n");
    const ReportRun named = run_report_with({"--roster", "other.txt", "class/records.txt"});
    EXPECT_NE(named.output.find("Zed          0"), std::string::npos) << named.output;
    EXPECT_EQ(named.output.find("Dee"), std::string::npos) << named.output;

    write_file("class/quorvil.ini", "fluent = 2.25\n");
    const ReportRun wrong = run_report_with({"class/records.txt"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.errors,
              "quorvil-report: class/quorvil.ini:1: fluent must be seconds from 0.1 to 3600, such as 3 or 2.5, not "
              "\"2.25\"\n");
    EXPECT_EQ(wrong.output, "");
    write_file("class/quorvil.ini", "");
    const ReportRun lab_roster = run_report_with({"class/records.txt"});
    EXPECT_EQ(lab_roster.errors, "quorvil-report: nobody.txt: No such file or directory\n");
}

// Under --since, a child who stopped before the period is still seen, with
// the day they last practised, counted to today.
TEST_F(ReportCommand, TellsWhoStoppedPractisingBeforeThePeriodChosen) {
    BlockLines early;
    early.student = "Test results for Cy:";
    early.start = "Starting time:  Thu Feb 01 09:05:07 2024";
    early.end = "Ending time:    Thu Feb 01 09:06:42 2024";
    write_file("records.txt", early.text() + block("Ann"));
    write_file("roster.txt", "Ann\nCy\n");
    const std::string away = "Cy: not practised for 32 days, since 2024-02-01";
    const ReportRun table = run_report_with({"--roster", "roster.txt", "--since", "2024-03-01"});
    EXPECT_EQ(table.output.substr(0, table.output.find("Student")),
              "Tests from 2024-03-01\n\nNeeds attention\n  " + away + "\n\n");
    const ReportRun page = run_report_with({"--roster", "roster.txt", "--since", "2024-03-01", "--format", "html"});
    EXPECT_NE(page.output.find(
                  "<section class=\"attention\"><h2>Needs attention</h2><ul><li><bdi>Cy</bdi>: not "
                  "practised for 32 days, since 2024-02-01</li></ul></section><section id=\"overview\"><h2>Class "
                  "overview</h2>"),
              std::string::npos);
    // The whole record says the same; Ann, who practised today, needs none.
    EXPECT_EQ(run_report_with({}).output.rfind("Needs attention\n  " + away + "\n\nStudent", 0), 0U);
}

// Excel and LibreOffice read a CSV as UTF-8 only after the mark; programs
// that read CSV want none, so it is asked for.
TEST_F(ReportCommand, BeginsCsvWithAByteOrderMarkWhereAskedTo) {
    write_file("records.txt", block("\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E"));
    write_file("answers.txt",
               "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E\tMon Mar 04 09:05:07 2024\t1\t7 * 8\t56\t56\tright\t1.5\n");
    const ReportRun plain = run_report_with({"--format", "csv"});
    EXPECT_EQ(plain.output.rfind(CSV_HEAD, 0), 0U);
    for (const char* rows : {"tests", "answers", "facts"}) {
        const ReportRun plain_rows = run_report_with({"--format", "csv", "--rows", rows});
        const ReportRun marked = run_report_with({"--format", "csv", "--rows", rows, "--bom"});
        EXPECT_EQ(marked.output, "\xEF\xBB\xBF" + plain_rows.output) << rows;
    }
}

// The names found, as a class list to edit: the spellings that fold together
// on one line, the most used first; read back, it names the same students.
TEST_F(ReportCommand, WritesARosterOfTheNamesFound) {
    write_file("records.txt", block("Ann") + block("ann ") + block("Ann") + block("ANN") + block("Bob") +
                                  block("=SUM(A1)") + block("Zo\xC3\xAB"));
    const ReportRun run = run_report_with({"--format", "roster"});
    EXPECT_EQ(run.status, 0);
    const std::string names = "Ann = ann, ANN\nBob\nZo\xC3\xAB\n";
    EXPECT_EQ(run.output.substr(run.output.find("\nAnn") + 1), names);
    EXPECT_EQ(run.output.rfind("# The class list", 0), 0U);
    EXPECT_EQ(run.errors, "quorvil-report: left out of the roster, which cannot hold # = or , in a name: =SUM(A1)\n");
    write_file("class.txt", run.output);
    const ReportRun read_back = run_report_with({"--roster", "class.txt", "--fold-names", "--format", "csv"});
    ASSERT_EQ(read_back.status, 0) << read_back.errors;
    EXPECT_EQ(students_of(read_back.output),
              (std::vector<std::string>{"Ann", "Ann", "Ann", "Ann", "Bob", "'=SUM(A1)", "Zo\xC3\xAB"}));
}

// Written to a file the tests view fits 80 columns; on a terminal it takes
// the terminal's width, with each test's end and the name whole where that
// holds them.
TEST_F(ReportCommand, FitsTheTestsViewToItsWidth) {
    const std::string name = "Featherstonehaugh-Cholmondeley Montgomery";
    write_file("records.txt", block(name) + block("Ann"));
    for (const std::size_t columns : {0, 100, 150}) {
        const ReportRun run = run_report_with({"--format", "tests"}, "", false, columns);
        const std::string rows = run.output.substr(0, run.output.find("\n\n"));
        for (std::size_t at = 0; at < rows.size(); at = rows.find('\n', at) + 1) {
            const std::string line = rows.substr(at, rows.find('\n', at) - at);
            EXPECT_LE(display_width(line), columns == 0 ? 80 : columns) << line;
            if (rows.find('\n', at) == std::string::npos) {
                break;
            }
        }
        const bool wide = columns == 150;
        EXPECT_EQ(rows.find("  End  ") != std::string::npos, wide) << rows;
        EXPECT_EQ(rows.find(name) != std::string::npos, wide) << rows;
        EXPECT_NE(rows.find(wide ? name : "Feath"), std::string::npos) << rows;
    }
}

BlockLines started_on(const std::string& name, const std::string& day) {
    BlockLines lines;
    lines.student = "Test results for " + name + ":";
    lines.start = "Starting time:  " + day + " 09:05:07 2024";
    lines.end = "Ending time:    " + day + " 09:06:42 2024";
    return lines;
}

// Tests stand on a time axis: six weeks without practice are wider than a
// day between two tests, and every calendar covers the whole period, so
// that a gap shows as a gap.
TEST_F(ReportCommand, PlacesTestsOnATimeAxisAndCalendarsOverThePeriod) {
    write_file("records.txt", started_on("Ann", "Mon Sep 02").text() + started_on("Ann", "Tue Sep 03").text() +
                                  started_on("Ann", "Tue Oct 15").text() + started_on("Bob", "Fri Nov 29").text());
    const std::string page = run_report_with({"--format", "html"}).output;
    const std::string ann =
        page.substr(page.find("id=\"student-1\""), page.find("id=\"student-2\"") - page.find("id=\"student-1\""));
    // The percentages' line, a dot at each test, and the tests' days.
    std::smatch line;
    ASSERT_TRUE(std::regex_search(ann, line, std::regex(R"re(style="marker: url\(#percent-dot\)" points="([^"]*)")re")))
        << ann;
    const std::string points = line[1];
    const std::regex corner(R"(([0-9.]+),[0-9.]+)");
    std::vector<double> xs;
    for (auto it = std::sregex_iterator(points.begin(), points.end(), corner); it != std::sregex_iterator(); ++it) {
        xs.push_back(std::stod((*it)[1]));
    }
    const std::regex row(R"(<tr><td>\d+<td>([0-9-]+)<td>)");
    std::vector<std::string> days;
    for (auto it = std::sregex_iterator(ann.begin(), ann.end(), row); it != std::sregex_iterator(); ++it) {
        days.push_back((*it)[1]);
    }
    ASSERT_EQ(xs.size(), 3U) << ann;
    EXPECT_EQ(days, (std::vector<std::string>{"2024-09-02", "2024-09-03", "2024-10-15"}));
    // 1 day against 42.
    EXPECT_NEAR((xs[2] - xs[1]) / (xs[1] - xs[0]), 42.0, 0.5);
    // Every month of the class's period, September to November, in each
    // student's calendar.
    const std::string calendar = ann.substr(ann.find("<svg class=\"calendar\""));
    for (const char* month : {">Sep<", ">Oct<", ">Nov<"}) {
        EXPECT_NE(calendar.find(month), std::string::npos) << month;
    }
    EXPECT_EQ(calendar.find(">Dec<"), std::string::npos);
}

// A day's count is written in its square, one character of a count of two
// to each side of its middle; one test a day and more are shaded apart.
TEST_F(ReportCommand, WritesEachDaysCountInItsSquare) {
    std::string records;
    for (const auto& [day, tests] :
         {std::pair<const char*, int>{"Mon Mar 04", 1}, {"Tue Mar 05", 2}, {"Thu Mar 07", 12}}) {
        for (int test = 0; test < tests; ++test) {
            BlockLines lines = started_on("Ann", day);
            lines.start = "Starting time:  " + std::string(day) + " 10:" + (test < 10 ? "0" : "") +
                          std::to_string(test) + ":00 2024";
            records += lines.text();
        }
    }
    write_file("records.txt", records);
    const std::string page = run_report_with({"--format", "html"}).output;
    const std::string calendar = page.substr(page.find("<svg class=\"calendar\""));
    // March 2024 begins on a Friday: its Monday the 4th is in the second week.
    EXPECT_NE(calendar.find("<path class=\"t1\" d=\"M51 39.5h15\"/><path class=\"t2\" d=\"M51 56.5h15M51 90.5h15\"/>"
                            "<text class=\"count\" x=\"58.5 58.5 55.3 61.7\" y=\"43.5 60.5 94.5 94.5\">129+</text>"),
              std::string::npos)
        << calendar;
}

// A page of years of tests still opens: a student's table shows the last
// 100 and says so, a line through thousands of tests keeps its highest and
// lowest points in each column of pixels, and many changes of the bound are
// told as their range.
TEST_F(ReportCommand, KeepsThePageOfManyTestsOpenable) {
    std::string records;
    for (int test = 0; test < 3000; ++test) {
        BlockLines lines;
        const auto two_digits = [](int value) { return (value < 10 ? "0" : "") + std::to_string(value); };
        lines.start = "Starting time:  Mon Mar 04 09:" + two_digits(test / 60) + ":" + two_digits(test % 60) + " 2024";
        lines.range = "Factor range [-" + std::to_string(2 + test % 10) + "," + std::to_string(2 + test % 10) + "]";
        lines.set_results(test == 1500 ? 0 : 20, "95");
        records += lines.text();
    }
    write_file("records.txt", records);
    const auto occurrences = [](const std::string& text, const std::string& part) {
        std::size_t count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++count;
        }
        return count;
    };
    const std::string page = run_report_with({"--format", "html"}).output;
    EXPECT_NE(page.find("<p class=\"facts on-screen\">The last 100 of 3000 tests; every test is in the CSV"),
              std::string::npos);
    const std::string tests = page.substr(page.find("<table class=\"tests\">"));
    const std::string rows = tests.substr(0, tests.find("</table>"));
    EXPECT_EQ(occurrences(rows, "<tr><td>"), 100U);
    EXPECT_NE(rows.find("<tbody><tr><td>2901<td>"), std::string::npos);
    EXPECT_NE(rows.find("<tr><td>3000<td>"), std::string::npos);
    const std::string chart = page.substr(page.find("<svg class=\"chart\""));
    const std::string line = chart.substr(chart.find("points=\"") + 8);
    const std::string points = line.substr(0, line.find('"'));
    const std::size_t corners = occurrences(points, ",");
    EXPECT_LT(corners, 1500U);
    // The one test with no right answer is still the line's lowest point.
    EXPECT_NE(points.find(",176"), std::string::npos) << points.substr(0, 200);
    EXPECT_NE(chart.find("bound from 2 to 11, changed 2999 times"), std::string::npos);
}

// A page of a million students made a page of gigabytes: of more students
// than a page shows, it says so and shows the overview of those who need
// attention first, who would come last by name.
TEST_F(ReportCommand, ShowsTheOverviewOfThoseWhoNeedAttentionFirstOfTooManyStudents) {
    std::string records;
    for (std::size_t student = 0; student + 3 < MOST_STUDENTS_SHOWN + 1; ++student) {
        records += started_on("Student " + std::to_string(10000 + student), "Fri Nov 29").text();
    }
    for (const char* away : {"Zed A", "Zed B", "Zed C"}) {
        records += started_on(away, "Mon Sep 02").text();
    }
    write_file("records.txt", records);
    const ReportRun run = run_report_with({"--format", "html", "--until", "2024-11-29"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string page = run.output;
    EXPECT_NE(page.find(std::to_string(MOST_STUDENTS_SHOWN + 1) +
                        " students are too many for one page: it shows the "
                        "overview of " +
                        std::to_string(MOST_STUDENTS_SHOWN) + ", those who need attention first"),
              std::string::npos);
    const std::string overview = page.substr(page.find("<section id=\"overview\">"));
    std::size_t rows = 0;
    for (std::size_t at = overview.find("<tr><td class=\"name\">"); at != std::string::npos;
         at = overview.find("<tr><td class=\"name\">", at + 1)) {
        ++rows;
    }
    EXPECT_EQ(rows, MOST_STUDENTS_SHOWN);
    EXPECT_LT(overview.find("Zed C"), overview.find("Student 10000"));
    EXPECT_EQ(page.find("<section class=\"student\""), std::string::npos);
    EXPECT_EQ(page.find("href=\"#student-"), std::string::npos);
    EXPECT_NE(page.find("<bdi>Zed A</bdi>: not practised for 88 days"), std::string::npos);
}

// A page for one child's home names no classmate and tells nothing of the
// class.
TEST_F(ReportCommand, ShowsChosenStudentsAloneWithoutTheirClassmates) {
    write_file("records.txt", block("Ann") + block("Ben"));
    write_file("answers.txt",
               "Ann\tMon Mar 04 09:05:07 2024\t1\t7 * 8\t56\t54\twrong\t1.0\n"
               "Ben\tMon Mar 04 09:05:07 2024\t1\t6 * 9\t54\t53\twrong\t1.0\n");
    write_file("roster.txt", "Ann\nBen\nDee\n");
    for (const char* format : {"html", "facts", "table"}) {
        const ReportRun chosen = run_report_with({"--format", format, "--roster", "roster.txt", "--student", "Ann"});
        ASSERT_EQ(chosen.status, 0) << chosen.errors;
        EXPECT_NE(chosen.output.find("Ann"), std::string::npos) << format;
        for (const char* other : {"Ben", "Dee", "class-facts", "The class", "6 * 9"}) {
            EXPECT_EQ(chosen.output.find(other), std::string::npos) << format << ": " << other;
        }
        const ReportRun everyone = run_report_with({"--format", format, "--roster", "roster.txt"});
        EXPECT_NE(everyone.output.find("Ben"), std::string::npos) << format;
    }
}

TEST_F(ReportCommand, RefusesARosterItCannotTrust) {
    const struct {
        std::string roster;
        const char* error;
    } cases[] = {
        {"Ann\nAnna = Ann\n", "quorvil-report: roster.txt:2: Ann is already the student of line 1\n"},
        {"Ann = ann,\n", "quorvil-report: roster.txt:1: an empty spelling after the =\n"},
        {std::string("\xFF\xFE"
                     "A\0n\0n\0",
                     8),
         "quorvil-report: roster.txt: saved as UTF-16; save it as UTF-8\n"},
        {std::string("Ann\0\n", 5), "quorvil-report: roster.txt: holds a NUL byte, so it is no text\n"},
        {std::string(TEXT_FILE_LIMIT + 1, '#'), "quorvil-report: roster.txt: longer than a roster can be (1 MiB)\n"},
    };
    write_file("records.txt", block("Ann"));
    for (const auto& c : cases) {
        write_file("roster.txt", c.roster);
        const ReportRun run = run_report_with({"--roster", "roster.txt"});
        EXPECT_EQ(run.status, 1) << c.error;
        EXPECT_EQ(run.errors, c.error);
        EXPECT_EQ(run.output, "");
    }
    const ReportRun missing = run_report_with({"--roster", "missing.txt"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.errors, "quorvil-report: missing.txt: No such file or directory\n");
}

#ifndef _WIN32
// A roster that is a pipe would hold the report until something wrote to it.
TEST_F(ReportCommand, RefusesARosterThatIsNoRegularFile) {
    write_file("records.txt", block("Ann"));
    ASSERT_EQ(mkfifo("class.fifo", 0600), 0);
    const ReportRun run = run_report_with({"--roster", "class.fifo"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "quorvil-report: class.fifo: not a regular file\n");
}
#endif

// A name typed with a composed or a decomposed letter is one student, and
// --student finds it either way; folded, case and blanks go too.
TEST_F(ReportCommand, NamesMatchComposedOrDecomposed) {
    write_file("records.txt", block("Zo\xC3\xAB") + block("Zoe\xCC\x88") + block("ZO\xC3\x8B "));
    const ReportRun one = run_report_with({"--format", "csv", "--student", "Zoe\xCC\x88"});
    EXPECT_EQ(students_of(one.output), (std::vector<std::string>{"Zo\xC3\xAB", "Zoe\xCC\x88"}));
    const ReportRun folded = run_report_with({"--fold-names", "--format", "jsonl"});
    // Shown by the spelling most used, composed, of the three.
    EXPECT_EQ(folded.output.rfind("{\"student\":\"Zo\xC3\xAB\",", 0), 0U);
    EXPECT_NE(folded.output.find(",\"recorded_name\":\"ZO\xC3\x8B \"}\n"), std::string::npos);
    EXPECT_EQ(folded.output.find("\"student\":\"ZO"), std::string::npos);
}

// Rows read from standard input show the name most used in the whole of
// it, which is read twice for that.
TEST_F(ReportCommand, FoldedRowsFromStandardInputShowTheMostUsedSpelling) {
    const ReportRun run =
        run_report_with({"--fold-names", "--format", "csv", "-"}, block("ann") + block("Ann ") + block(" Ann"));
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(students_of(run.output), (std::vector<std::string>{"Ann", "Ann", "Ann"}));
    EXPECT_NE(run.output.find(",(standard input),ann\r\n"), std::string::npos);
    EXPECT_NE(run.output.find(",(standard input), Ann\r\n"), std::string::npos);
}

// The widest line of a text, in the columns a terminal shows.
std::size_t widest_line(const std::string& text) {
    std::size_t widest = 0;
    for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
        widest = std::max(widest, display_width(text.substr(at, text.find('\n', at) - at)));
    }
    return widest;
}

// No extreme value widens the rows of the others: a time that does not fit
// its column is shown as recorded, in its own row, and a total as %g would.
TEST_F(ReportCommand, ShowsAnExtremeTimeInItsOwnRowAsRecorded) {
    std::string records;
    for (const char* seconds : {"1e+308", "1e-300", "95", "190"}) {
        BlockLines lines;
        lines.set_results(19, seconds);
        records += lines.text();
    }
    write_file("records.txt", records);
    const ReportRun run = run_report_with({"--format", "tests"});
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string heading = run.output.substr(0, run.output.find('\n'));
    EXPECT_EQ(heading.rfind("Start", 0), 0U) << run.output;
    EXPECT_EQ(widest_line(run.output), display_width(heading)) << run.output;
    EXPECT_NE(run.output.find("  1e+308  "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  1e-300  "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  1e+308\n"), std::string::npos) << run.output;
}

// Written to a file or a pipe the table takes 80 columns, cutting long names
// and the oldest of a trend; a wider terminal gets every column.
TEST_F(ReportCommand, TableFitsEightyColumnsOrTheTerminal) {
    const std::string long_name = "Maximilian Alexander von Habsburg-Lothringen";
    std::string records;
    for (int test = 0; test < 10; ++test) {
        records += block(long_name);
    }
    write_file("records.txt", records + block("Bob"));
    for (const bool sparklines : {false, true}) {
        const ReportRun narrow = run_report_with({}, "", sparklines);
        EXPECT_LE(widest_line(narrow.output), 80U) << narrow.output;
        EXPECT_EQ(narrow.output.rfind("Student", 0), 0U);
        EXPECT_EQ(narrow.output.find("First day"), std::string::npos);
        EXPECT_NE(narrow.output.find("Maximilian Al"), std::string::npos);
        EXPECT_NE(narrow.output.find("\xE2\x80\xA6  "), std::string::npos) << "the name is cut with an ellipsis";
        EXPECT_NE(narrow.output.find(sparklines ? "\xE2\x96\x88\xE2\x96\x88\n" : " 95 95\n"), std::string::npos);
    }
    const ReportRun wide = run_report_with({}, "", false, 160);
    EXPECT_NE(wide.output.find("First day   Last day"), std::string::npos) << wide.output;
    EXPECT_NE(wide.output.find("Best score"), std::string::npos);
    EXPECT_NE(wide.output.find("95 95 95 95 95 95 95 95 95 95\n"), std::string::npos);
    EXPECT_LE(widest_line(wide.output), 160U);
    // A terminal narrower than 80 columns still gets 80.
    EXPECT_EQ(run_report_with({}, "", false, 40).output, run_report_with({}).output);
}

// A spreadsheet is a file: it needs -o, and a file that cannot be written
// fails the report. A choice of nothing still writes the sheets' headers.
TEST_F(ReportCommand, WritesASpreadsheetOnlyToAFileItCanWrite) {
    write_file("records.txt", block("Ann"));
    const ReportRun without_file = run_report_with({"--format", "xlsx"});
    EXPECT_EQ(without_file.status, 2);
    EXPECT_EQ(without_file.errors, std::string("quorvil-report: --format xlsx needs -o FILE\n") + USAGE);
    std::filesystem::create_directory("taken");
    const ReportRun into_folder = run_report_with({"--format", "xlsx", "-o", "taken"});
    EXPECT_EQ(into_folder.status, 1);
    EXPECT_EQ(into_folder.errors, "quorvil-report: taken: the spreadsheet could not be written\n");
    const ReportRun nothing = run_report_with({"--format", "xlsx", "-o", "none.xlsx", "--student", "Zed"});
    EXPECT_EQ(nothing.status, 0);
    EXPECT_EQ(nothing.errors, "No tests were found for Zed.\n");
    EXPECT_GT(std::filesystem::file_size("none.xlsx"), 0U);
    EXPECT_EQ(run_report_with({"--format", "xlsx", "-o", "records.txt"}).status, 2);
}

// Ann missed 7 * 8 on Monday and answered it right three times since, the
// third on Wednesday, in tests that drew it for review: the facts view and
// the page say it was forgiven then, and the page how the reviews went.
TEST_F(ReportCommand, TellsWhenAFactWasForgivenAndHowReviewsWent) {
    const char* const tests[] = {"Mon Mar 04 09:05:07 2024", "Tue Mar 05 09:05:07 2024", "Wed Mar 06 09:05:07 2024"};
    std::string records;
    std::string answers;
    for (const char* start : tests) {
        BlockLines lines;
        lines.start = std::string("Starting time:  ") + start;
        lines.end = std::string("Ending time:    ") + start;
        records += lines.text();
    }
    answers += std::string("Ann\t") + tests[0] + "\t1\t7 * 8\t56\t54\twrong\t2.0\n";
    answers += std::string("Ann\t") + tests[0] + "\t2\t6 * 6\t36\t36\tright\t5.0\n";
    answers += std::string("Ann\t") + tests[1] + "\t1\t-8 * 7\t-56\t-56\tright\t2.0\treview\n";
    answers += std::string("Ann\t") + tests[1] + "\t2\t6 * 6\t36\t35\twrong\t2.0\treview\n";
    answers += std::string("Ann\t") + tests[1] + "\t3\t7 * 8\t56\t56\tright\t1.0\n";
    answers += std::string("Ann\t") + tests[2] + "\t1\t7 * -8\t-56\t-56\tright\t2.5\treview\n";
    answers += std::string("Ann\t") + tests[2] + "\t2\t-6 * 6\t-36\t-36\tright\t1.0\treview\n";
    write_file("records.txt", records);
    write_file("answers.txt", answers);
    const ReportRun facts = run_report_with({"--format", "facts"});
    ASSERT_EQ(facts.status, 0) << facts.errors;
    EXPECT_NE(facts.output.find("  To practise first, the review list today:\n    Fact   Asked  Wrong  Median s  Why\n"
                                "    6 * 6      3      1       2.0  missed\n  Forgiven: 7 * 8 on 2024-03-06\n"),
              std::string::npos)
        << facts.output;
    const ReportRun page = run_report_with({"--format", "html"});
    EXPECT_NE(page.output.find("<li>7 * 8: left the review list on 2024-03-06</li>"), std::string::npos);
    EXPECT_NE(page.output.find("<tr><td>2024-03-05 09:05:07</td><td class=\"n\">2</td><td class=\"n\">1</td><td "
                               "class=\"n\">50%</td></tr><tr><td>2024-03-06 09:05:07</td><td class=\"n\">2</td><td "
                               "class=\"n\">2</td><td class=\"n\">100%</td></tr>"),
              std::string::npos);
    // Too slow for a limit of two seconds, 7 * 8 is not forgiven.
    EXPECT_EQ(run_report_with({"--format", "facts", "--fluent", "2"}).output.find("Forgiven"), std::string::npos);
}

}  // namespace
