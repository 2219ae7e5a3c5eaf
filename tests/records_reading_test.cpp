#include "report/records_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records_text.h"
#include "report/summary_views.h"
#include "scratch_directory.h"

namespace {

// Everything a reading hands over, as text.
struct Reading {
    std::string rows;
    std::string table;
    std::vector<std::string> messages;
    ReadingTotals totals;
};

Reading read(const std::vector<std::string>& files, const ReadingPlan& plan, ReportFormat format) {
    ReportOptions options;
    options.format = format;
    const TestGatherer gatherer(options);
    Reading reading;
    StudentBook students;
    ReadingCallbacks callbacks;
    callbacks.take = [&](Gathered& gathered) {
        reading.rows += gathered.rows;
        merge_books(students, std::move(gathered.students));
    };
    callbacks.skipped = [&](const std::string& file, std::int64_t line, const std::string& what) {
        reading.messages.push_back(file + ":" + std::to_string(line) + ": " + what);
    };
    callbacks.failed = [&](const std::string& file, const std::string& reason) {
        reading.messages.push_back(file + ": " + reason);
    };
    reading.totals = read_records_files(files, stdin, gatherer, callbacks, plan);
    reading.table = class_table(students, false);
    return reading;
}

// A file with every kind of stretch the reader meets, many times over.
std::string mixed_records() {
    std::string text;
    for (int i = 0; i < 300; ++i) {
        BlockLines lines;
        lines.student = "Test results for student " + std::to_string(i % 7) + ":";
        lines.result = "Results: " + std::to_string(i % 21) + " right out of 20, grade 95% / A";
        text += i % 10 == 3 ? lines.text("\r\n") : lines.text();
        if (i % 37 == 5) {
            text += "a stray line\n";
        }
        if (i % 41 == 7) {
            text += lines.text().substr(0, 120);
        }
        if (i % 53 == 11) {
            lines.range = "Factor range [-3,4]";
            text += lines.text();
        }
    }
    return text + block().substr(0, 200);
}

class PiecesOfAFile : public InScratchDirectory {};

TEST_F(PiecesOfAFile, ReadOnSeveralThreadsGiveWhatOneReadingGives) {
    write_file("mixed.txt", mixed_records());
    write_file("other.txt", block("Other") + "junk\n");
    const std::vector<std::string> files = {"mixed.txt", "other.txt", "mixed.txt"};
    for (const ReportFormat format : {ReportFormat::csv, ReportFormat::table}) {
        const Reading whole = read(files, {1 << 20, 1}, format);
        ASSERT_EQ(whole.totals.tests_read, 2 * 300 + 1);
        for (const std::int64_t piece_size : {100, 997, 4096}) {
            const Reading pieces = read(files, {piece_size, 4}, format);
            EXPECT_EQ(pieces.rows, whole.rows) << piece_size;
            EXPECT_EQ(pieces.table, whole.table) << piece_size;
            EXPECT_EQ(pieces.messages, whole.messages) << piece_size;
            EXPECT_EQ(pieces.totals.skipped, whole.totals.skipped);
        }
    }
}

TEST_F(PiecesOfAFile, AFileThatCannotBeOpenedIsReportedAndTheOthersRead) {
    write_file("other.txt", block("Other"));
    const Reading reading = read({"missing.txt", "other.txt"}, {}, ReportFormat::csv);
    EXPECT_FALSE(reading.totals.every_file_read);
    EXPECT_EQ(reading.messages, std::vector<std::string>{"missing.txt: No such file or directory"});
    EXPECT_EQ(reading.totals.tests_read, 1);
}

}  // namespace
