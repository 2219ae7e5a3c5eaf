// The report when the disk fails it while it reads: a file read to its end
// is never claimed where a read failed on the way, whichever way the file is
// read, and a report written before is kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "records_text.h"
#include "report_run.h"
#include "scratch_directory.h"
#include "scripted_disk.h"

namespace {

class ReportDisk : public InScratchDirectory {
protected:
    ReportRun run(const std::vector<std::string>& arguments) { return run_report_with(arguments, "", false, 0, disk); }

    ScriptedDisk disk;
};

// Enough blocks that the file is read in pieces on several threads.
std::string many_blocks() {
    std::string text;
    for (int i = 0; i < 4000; ++i) {
        text += started("Student " + std::to_string(i % 30), "09:05:07");
    }
    return text;
}

}  // namespace

TEST_F(ReportDisk, TellsAReadThatFailedAndKeepsTheReportWrittenBefore) {
    const struct {
        const char* what;
        std::string records;
        std::vector<std::string> arguments;
        const char* said_between;  // of the rows, none of which were read
    } cases[] = {
        {"a small file, read as a stream", block() + block("Bob") + block("Cy"), {"--format", "table"}, ""},
        {"a large file, read in pieces", many_blocks(), {"--format", "table"}, ""},
        {"rows, read twice", block() + block("Bob") + block("Cy"), {"--format", "csv"}, "No tests were found.\n"},
    };
    for (const auto& c : cases) {
        disk.files = {{"records.txt", c.records}};
        disk.read_fails_at = static_cast<std::int64_t>(c.records.size() / 2);
        write_file("keep.out", "last week's report\n");
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"-o", "keep.out", "records.txt"});
        const ReportRun failed = run(arguments);
        EXPECT_EQ(failed.status, 1) << c.what;
        EXPECT_EQ(failed.errors, std::string("quorvil-report: records.txt: Input/output error\n") + c.said_between +
                                     "quorvil-report: keep.out: the report was not written, as not every file could "
                                     "be read; the file is left as it was\n")
            << c.what;
        EXPECT_EQ(contents_of("keep.out"), "last week's report\n") << c.what;

        disk.read_fails_at.reset();
        const ReportRun read = run(arguments);
        EXPECT_EQ(read.status, 0) << c.what << ": " << read.errors;
        EXPECT_NE(contents_of("keep.out"), "last week's report\n") << c.what;
    }
}

// Which files are the class's is the disk's to tell: held only in the
// scripted disk, they are guarded as real ones are.
TEST_F(ReportDisk, GuardsTheClassFilesTheDiskHolds) {
    const struct {
        const char* output;
        const char* refused_as;
    } cases[] = {
        {"records.txt", "a records file it reads"},
        {"answers.txt", "the answers beside records.txt"},
        {"other.txt", "a records file"},
    };
    disk.files = {{"records.txt", block()}, {"answers.txt", ""}, {"other.txt", block("Bob")}};
    for (const auto& c : cases) {
        const ReportRun run = this->run({"-o", c.output, "records.txt"});
        EXPECT_EQ(run.status, 2) << c.output;
        EXPECT_EQ(run.errors, std::string("quorvil-report: -o ") + c.output + " would overwrite " + c.refused_as +
                                  "\nUsage: quorvil-report [OPTIONS] [FILE...]\n")
            << c.output;
        EXPECT_FALSE(std::filesystem::exists(c.output)) << c.output;
    }
}
