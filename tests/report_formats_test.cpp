// Every format of the report on one records file, compared text for text
// with what a reader was shown and checked.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "report_run.h"
#include "scratch_directory.h"

namespace {

// The tests read this folder after SetUp has moved into it, so a relative path here would be
// looked up inside the folder itself.
const std::string FIXTURES = QUORVIL_FIXTURES;
const std::string CLASS_RECORDS = "class_records.txt";

std::string fixture(const std::string& name) { return contents_of(FIXTURES + "/" + name); }

// One report to make from the shared records file. The last member has a default, so a case that
// reads no answers can leave it out.
struct FormatCase {
    const char* what;
    std::vector<std::string> arguments;
    std::string expected;  // the file that holds the expected report
    bool output_shows_utf8;
    bool reads_answers = false;  // the answers.txt beside the records
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.what; }

// The records file is named as a teacher would name it, in its folder.
class Formats : public ::testing::TestWithParam<FormatCase> {
protected:
    // Local times must come out alike on every machine to match the stored text, and tzset makes
    // the C library take up the new TZ.
    void SetUp() override {
        setenv("TZ", "UTC0", 1);
        tzset();
        // The working directory belongs to the whole process, so it is saved before the move for
        // TearDown to restore.
        original_ = std::filesystem::current_path();
        std::filesystem::current_path(FIXTURES);
    }

    void TearDown() override { std::filesystem::current_path(original_); }

private:
    std::filesystem::path original_;
};

TEST_P(Formats, WriteTheFixtureAsExpected) {
    // A copy, since GetParam gives a const reference and the file's name has to be added after the
    // options.
    std::vector<std::string> arguments = GetParam().arguments;
    arguments.push_back(CLASS_RECORDS);
    const ReportRun run = run_report_with(arguments, "", GetParam().output_shows_utf8);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, fixture(GetParam().expected));
    const std::string file = CLASS_RECORDS + ":";
    const std::string records_warnings =
        file + "28: skipped: text outside a record\n" + file + "65: skipped: malformed factor range at line 71\n";
    // The whole error text is compared, so order counts: warnings on records, then on answers,
    // then the totals. With csv the totals end at "2 skipped"; with csv_facts the answers are
    // counted too.
    EXPECT_EQ(run.errors, GetParam().reads_answers ? records_warnings +
                                                         "answers.txt:26: skipped: answer not that of the question\n"
                                                         "9 tests read, 2 skipped; 63 answers read, 1 skipped\n"
                                                   : records_warnings + "9 tests read, 2 skipped\n");
}

// Each what becomes the end of a test's name, as in
// OneFixture/Formats.WriteTheFixtureAsExpected/csv_facts, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    OneFixture, Formats,
    ::testing::Values(
        FormatCase{"table", {}, "class_records.table", false},
        FormatCase{"table_with_sparklines", {}, "class_records.sparklines.table", true},
        FormatCase{"table_with_folded_names", {"--fold-names"}, "class_records.folded.table", false},
        FormatCase{"tests", {"--format", "tests"}, "class_records.tests", false},
        FormatCase{"csv", {"--format", "csv"}, "class_records.csv", false},
        FormatCase{"jsonl", {"--format", "jsonl"}, "class_records.jsonl", false},
        FormatCase{"html", {"--format", "html"}, "class_records.html", false, true},
        FormatCase{"facts", {"--format", "facts"}, "class_records.facts", false, true},
        FormatCase{"csv_answers", {"--format", "csv", "--rows", "answers"}, "class_answers.csv", false, true},
        FormatCase{"jsonl_answers", {"--format", "jsonl", "--rows", "answers"}, "class_answers.jsonl", false, true},
        FormatCase{"csv_facts", {"--format", "csv", "--rows", "facts"}, "class_facts.csv", false, true},
        FormatCase{"jsonl_facts", {"--format", "jsonl", "--rows", "facts"}, "class_facts.jsonl", false, true}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
