#include "report/reading/records_reading.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "mixed_files.h"
#include "records/answers_format.h"
#include "records_text.h"
#include "report/reading/merged_reading.h"
#include "report/views/page/html_page.h"
#include "report/views/text/facts_view.h"
#include "report/views/text/summary_views.h"
#include "report_run.h"
#include "scratch_directory.h"

namespace {

// Everything a reading hands over, as text: the rows, and what the format
// writes once every file has been read.
struct Reading {
    // Rows and messages are added in the order the callbacks come, so comparing them also checks
    // that pieces are handed over in file order.
    std::string rows;
    std::string closing;
    std::vector<std::string> messages;
    ReadingTotals totals;
};

std::string closing_text(ReportFormat format, StudentBook& students, FactBook& facts, const FactHistory& history,
                         const std::vector<std::string>& files) {
    finish_fact_book(facts);
    switch (format) {
        case ReportFormat::facts: {
            const StudentDiagnoses diagnoses(facts, history, students);
            std::string text;
            const PieceWriter append = [&](std::string_view piece) { text += piece; };
            BufferedOutput output(append);
            const Diagnosis whole_class = diagnose_class(facts, history, students, std::nullopt);
            write_facts_view(diagnoses, students, &whole_class, 0, output);
            write_csv_fact_rows(diagnoses, output);
            output.flush();
            return text;
        }
        case ReportFormat::table:
        case ReportFormat::tests: {
            std::string text;
            const PieceWriter append = [&](std::string_view piece) { text += piece; };
            BufferedOutput output(append);
            if (format == ReportFormat::table) {
                write_class_table(students, false, NARROWEST_TABLE, output);
            } else {
                write_student_totals(students, output);
            }
            output.flush();
            return text;
        }
        case ReportFormat::html: {
            std::string page;
            for (auto& entry : students) {
                entry.second.order_points();
            }
            const StudentDiagnoses no_answers(FactBook(), history, StudentBook());
            const Diagnosis whole_class;
            const AttentionList nobody;
            write_html_page({students, no_answers, &whole_class, files, nullptr, "", "", nobody, DEFAULT_FLUENT_TENTHS},
                            NOW, [&](std::string_view piece) { page += piece; });
            return page;
        }
        default:
            return {};
    }
}

// Given `merged`, whether each file is in time order, the files are merged by start.
Reading read(const std::vector<std::string>& files, const ReadingPlan& plan, ReportFormat format,
             ReportRows rows = ReportRows::tests, const std::vector<bool>* merged = nullptr) {
    ReportOptions options;
    options.format = format;
    options.rows = rows;
    const TestGatherer gatherer(options);
    Reading reading;
    StudentBook students;
    FactBook facts;
    RecentAnswers recent;
    ReadingCallbacks callbacks;
    callbacks.take = [&](PieceGathered& gathered) {
        reading.rows += gathered.rows;
        merge_books(students, std::move(gathered.students));
        merge_fact_books(facts, std::move(gathered.facts));
        recent.take(gathered.recent);
    };
    callbacks.skipped = [&](const std::string& file, std::int64_t line, const std::string& what) {
        reading.messages.push_back(file + ":" + std::to_string(line) + ": " + what);
    };
    callbacks.repeated = [&](const std::string& file, std::int64_t count, bool answers, const std::string& other) {
        reading.messages.push_back(file + ": " + std::to_string(count) + (answers ? " answers" : " tests") +
                                   " already read from " + other);
    };
    callbacks.failed = [&](const std::string& file, const std::string& reason) {
        reading.messages.push_back(file + ": " + reason);
    };
    const std::vector<InputFile> inputs = input_files(system_disk(), files, false);
    reading.totals = merged != nullptr
                         ? read_merged_by_start(system_disk(), inputs, *merged, stdin, gatherer, callbacks, plan)
                         : read_records_files(system_disk(), inputs, stdin, gatherer, callbacks, plan);
    reading.closing =
        closing_text(format, students, facts, recent.history(reading.totals.lengths, DEFAULT_FLUENT_TENTHS), files);
    return reading;
}

class PiecesOfAFile : public InScratchDirectory {};

TEST_F(PiecesOfAFile, ReadOnSeveralThreadsGiveWhatOneReadingGives) {
    write_file("mixed.txt", mixed_records());
    write_file("other.txt", block("Other") + "junk\n");
    const std::vector<std::string> files = {"mixed.txt", "other.txt", "mixed.txt"};
    for (const ReportFormat format :
         {ReportFormat::table, ReportFormat::tests, ReportFormat::csv, ReportFormat::jsonl, ReportFormat::html}) {
        // The yardstick: pieces of a mebibyte, larger than these files, and one thread. The counts
        // are asserted first, since two readings that both found nothing would also agree.
        const Reading whole = read(files, {1 << 20, 1}, format);
        // The second reading of mixed.txt counts none of its tests again.
        ASSERT_EQ(whole.totals.tests_read, 300 + 1);
        ASSERT_EQ(whole.messages.back(), "mixed.txt: 300 tests already read from mixed.txt");
        // A piece of 100 bytes is shorter than a block, so records run across several pieces; the
        // larger sizes put the cuts at other places within the lines.
        for (const std::int64_t piece_size : {100, 997, 4096}) {
            const Reading pieces = read(files, {piece_size, 4}, format);
            EXPECT_EQ(pieces.rows, whole.rows) << piece_size;
            EXPECT_EQ(pieces.closing, whole.closing) << piece_size;
            EXPECT_EQ(pieces.messages, whole.messages) << piece_size;
            EXPECT_EQ(pieces.totals.skipped, whole.totals.skipped);
        }
    }
}

// Whether a file holds its tests in time order is told alike however it is
// split up, also where only the last test, in another piece, is out of order.
TEST_F(PiecesOfAFile, TellWhetherTheFileHoldsItsTestsInTimeOrder) {
    // The first test has no start time, which does not spoil the order here, while the same at the
    // end of unknown_late.txt does.
    std::string in_order = started("Cy", "");
    for (int minute = 10; minute < 60; ++minute) {
        // Ann and Bob start at the same second, so equal times count as in order.
        in_order += started("Ann", "09:" + std::to_string(minute) + ":00") +
                    started("Bob", "09:" + std::to_string(minute) + ":00");
    }
    write_file("in_order.txt", in_order);
    // 09:10 after a last start of 09:59 breaks the order with the very last test.
    write_file("set_back.txt", in_order + started("Dee", "09:10:00"));
    write_file("unknown_late.txt", in_order + started("Eve", ""));
    const std::vector<std::string> files = {"in_order.txt", "set_back.txt", "unknown_late.txt"};
    for (const std::int64_t piece_size : {100, 997, 1 << 20}) {
        const Reading reading = read(files, {piece_size, 4}, ReportFormat::csv);
        EXPECT_EQ(reading.totals.in_start_order, (std::vector<bool>{true, false, false})) << piece_size;
    }
}

// A file out of time order whose parts can be put in order a few at a
// time, as no test of one would come among those of many others, is read in
// those parts, in time order, some joined and put in order: the rows are
// those of the same tests in order, and what was skipped is told in the
// file's order, its lines counted in the file. A part is a piece, or each
// run in time order of a piece that holds two. Where a test would come
// among the tests of more than a few pieces, none are; where the file is a
// few runs in time order, it is merged from them, else merged whole. Tests
// written between the two readings are read in their place.
TEST_F(PiecesOfAFile, ReadInTimeOrderAFewPartsAtATimeWhereNoTestComesAmongManyOthers) {
    // Each test shares its start with one other, whose order the file keeps;
    // the longer names make pieces of fewer tests.
    std::vector<std::string> tests;
    for (int test = 0; test < 300; ++test) {
        const int second = 9 * 3600 + test / 2 * 10;
        char time[9];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", second / 3600, second / 60 % 60, second % 60);
        const std::string name = test / 2 % 2 == 0 ? "Student" : "A student whose name is long enough to fill a line";
        tests.push_back(started(name + std::to_string(test % 7), time));
    }
    // Text between records, and a record cut short, in both halves and at
    // both ends of each computer's tests.
    tests[7] += "a note between records\n";
    tests[230] += "another note\n";
    tests[296] += "a last note\n";
    tests[162] = tests[162].substr(0, tests[162].find('\n', tests[162].size() / 2) + 1);
    const auto text_of = [&](const std::vector<std::size_t>& order) {
        std::string text;
        for (const std::size_t test : order) {
            text += tests[test];
        }
        return text;
    };
    std::vector<std::size_t> in_order(tests.size());
    for (std::size_t test = 0; test < tests.size(); ++test) {
        in_order[test] = test;
    }
    // Tests of different starts swapped, some across the pieces' ends.
    std::vector<std::size_t> pairs_swapped = in_order;
    for (std::size_t test = 1; test + 1 < pairs_swapped.size(); test += 4) {
        std::swap(pairs_swapped[test], pairs_swapped[test + 1]);
    }
    const auto moved = [&](std::size_t test, std::size_t later) {
        std::vector<std::size_t> order = in_order;
        order.erase(order.begin() + static_cast<std::ptrdiff_t>(test));
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(test + later), test);
        return order;
    };
    // The tests from `first` to `end` written before those from `end` to `later`.
    const auto swapped = [&](std::size_t first, std::size_t end, std::size_t later) {
        std::vector<std::size_t> order = in_order;
        std::rotate(order.begin() + static_cast<std::ptrdiff_t>(first),
                    order.begin() + static_cast<std::ptrdiff_t>(end),
                    order.begin() + static_cast<std::ptrdiff_t>(later));
        return order;
    };
    // Of two computers taking turns at each start, the first one's tests, then the other's.
    std::vector<std::size_t> joined;
    for (const std::size_t computer : {0, 1}) {
        for (std::size_t test = 0; test < tests.size(); ++test) {
            if (test / 2 % 2 == computer) {
                joined.push_back(test);
            }
        }
    }
    // The first piece's tests begin and end the day and come in no order.
    std::vector<std::size_t> across_the_day = {100, 0, 200, 50, 299};
    for (std::size_t test = 0; test < tests.size(); ++test) {
        if (std::find(across_the_day.begin(), across_the_day.begin() + 5, test) == across_the_day.begin() + 5) {
            across_the_day.push_back(test);
        }
    }
    // Pieces of three or four tests; two computers' files joined are pieces
    // of twenty, which a few pieces cannot put in order.
    constexpr std::int64_t FEW_TESTS = 997;
    constexpr std::int64_t TWENTY_TESTS = 4096;
    const std::string late = started("Late", "");
    const struct {
        const char* what;
        std::vector<std::size_t> order;
        std::string unknown_start;
        std::int64_t piece_size;
        bool in_pieces;
        bool in_runs;
    } cases[] = {
        {"pairs swapped", pairs_swapped, "", FEW_TESTS, true, false},
        {"a test a few later", moved(101, 6), "", FEW_TESTS, true, false},
        {"halves swapped", swapped(0, 150, 300), "", FEW_TESTS, true, false},
        {"a clock behind for a third", swapped(100, 200, 300), "", FEW_TESTS, true, false},
        {"a start unknown late", in_order, late, FEW_TESTS, true, false},
        {"a test many pieces later", moved(101, 60), "", FEW_TESTS, true, false},
        {"two computers' files joined", joined, "", FEW_TESTS, true, false},
        {"two computers' files joined, in larger pieces", joined, "", TWENTY_TESTS, false, true},
        {"a piece's tests from across the day", across_the_day, "", FEW_TESTS, false, false},
    };
    // What a drill writes between the two readings.
    const std::string written_since = started("Zed", "10:30:00") + started("Yan", "10:31:00");
    for (const auto& file : cases) {
        const std::int64_t piece_size = file.piece_size;
        // The same tests in time order, those of unknown start first.
        write_file("class.txt", (file.unknown_start.empty() ? "" : late) + text_of(in_order) + written_since);
        const std::string expected = read({"class.txt"}, {piece_size, 4}, ReportFormat::csv).rows;
        write_file("class.txt", text_of(file.order) + file.unknown_start);
        // As read in file order, in pieces.
        const Reading as_written = read({"class.txt"}, {piece_size, 4}, ReportFormat::csv);
        ASSERT_EQ(as_written.messages.size(), 4U) << file.what;
        ReadingPlan plan{piece_size, 4};
        plan.starts_only = true;
        const Reading first = read({"class.txt"}, plan, ReportFormat::csv);
        ASSERT_EQ(first.totals.in_start_order, std::vector<bool>{false}) << file.what;
        ASSERT_EQ(first.totals.pieces_put_in_order.size(), 1U);
        EXPECT_EQ(first.totals.pieces_put_in_order[0].has_value(), file.in_pieces) << file.what;
        EXPECT_EQ(first.totals.runs_in_time_order[0].has_value(), file.in_runs) << file.what;
        plan = ReadingPlan{piece_size, 4};
        const std::vector<bool> out_of_order{false};
        const std::vector<bool>* merged = nullptr;
        if (file.in_pieces) {
            ASSERT_TRUE(first.totals.pieces_put_in_order[0]) << file.what;
            plan.pieces_put_in_order = first.totals.pieces_put_in_order;
            EXPECT_GT(plan.pieces_put_in_order[0]->groups.size(), 50U) << file.what;
        } else if (file.in_runs) {
            plan.runs_in_time_order = first.totals.runs_in_time_order;
            ASSERT_TRUE(plan.runs_in_time_order[0]) << file.what;
            EXPECT_EQ(plan.runs_in_time_order[0]->size(), 2U) << file.what;
            merged = &out_of_order;
        } else {
            continue;
        }
        write_file("class.txt", text_of(file.order) + file.unknown_start + written_since);
        const Reading second = read({"class.txt"}, plan, ReportFormat::csv, ReportRows::tests, merged);
        EXPECT_TRUE(second.rows == expected) << file.what;
        EXPECT_EQ(second.messages, as_written.messages) << file.what;
        EXPECT_EQ(second.totals.tests_read, as_written.totals.tests_read + 2) << file.what;
        EXPECT_EQ(second.totals.skipped, 4) << file.what;
    }
}

// A report on a file large enough to be read in pieces gives for the same
// tests the same rows and totals, whether they are in order, a few swapped,
// or one moved so far that the file is merged whole.
TEST_F(PiecesOfAFile, OfAFileOutOfOrderReportTheSameTestsAsInOrder) {
    std::vector<std::string> tests;
    for (int test = 0; test < 12000; ++test) {
        const int second = 8 * 3600 + test * 3;
        char time[9];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", second / 3600, second / 60 % 60, second % 60);
        tests.push_back(started("Student" + std::to_string(test % 9), time));
    }
    std::string in_order;
    std::string swapped;
    for (std::size_t test = 0; test < tests.size(); ++test) {
        in_order += tests[test];
        swapped += tests[test % 33 == 32 ? test + 1 : test % 33 == 0 && test > 0 ? test - 1 : test];
    }
    const std::string moved_far = in_order.substr(tests[0].size()) + tests[0];
    ASSERT_NE(swapped, in_order);
    // Pieces are half a megabyte.
    ASSERT_GT(in_order.size(), 3U << 20);
    for (const char* format : {"csv", "tests"}) {
        write_file("class.txt", in_order);
        const ReportRun expected = run_report_with({"--format", format, "class.txt"});
        for (const auto& [what, text] :
             {std::pair<const char*, const std::string*>{"swapped", &swapped}, {"moved far", &moved_far}}) {
            write_file("class.txt", *text);
            const ReportRun run = run_report_with({"--format", format, "class.txt"});
            EXPECT_EQ(run.status, 0);
            EXPECT_TRUE(run.output == expected.output) << format << " " << what;
            EXPECT_EQ(run.errors, expected.errors);
        }
    }
}

TEST_F(PiecesOfAFile, OfAnswersReadOnSeveralThreadsGiveWhatOneReadingGives) {
    write_file("answers.txt", mixed_answers());
    const std::vector<std::string> files = {"answers.txt"};
    for (const auto& [format, rows] :
         {std::pair{ReportFormat::csv, ReportRows::answers}, std::pair{ReportFormat::jsonl, ReportRows::answers},
          std::pair{ReportFormat::facts, ReportRows::tests}}) {
        const Reading whole = read(files, {1 << 20, 1, 1 << 20}, format, rows);
        ASSERT_EQ(whole.totals.answers_read, 200 * 20);
        // Two bad lines at each of 6 places, and the unfinished line at the end.
        ASSERT_EQ(whole.totals.answers_skipped, 2 * 6 + 1);
        for (const std::int64_t piece_size : {100, 997, 4096}) {
            const Reading pieces = read(files, {piece_size, 4, piece_size}, format, rows);
            EXPECT_EQ(pieces.rows, whole.rows) << piece_size;
            EXPECT_EQ(pieces.closing, whole.closing) << piece_size;
            EXPECT_EQ(pieces.messages, whole.messages) << piece_size;
        }
    }
}

// Tenths of a second summed as doubles came out 399.99999999999017 from a
// file and 400.000000000003 from standard input.
TEST_F(PiecesOfAFile, SumTheSecondsExactlyFromAFileInPiecesOrFromStandardInput) {
    BlockLines lines;
    lines.set_results(19, "0.1");
    // The same block 4000 times: repeats within one file all count, and 4000 * 0.1 seconds is
    // exactly 400.
    const std::string text = repeated(lines.text(), 4000);
    write_file("tenths.txt", text);
    for (const char* format : {"table", "tests", "csv", "jsonl", "html"}) {
        const ReportRun from_file = run_report_with({"--format", format, "tenths.txt"});
        const ReportRun from_input = run_report_with({"--format", format, "-"}, text);
        EXPECT_EQ(from_file.status, 0);
        // The page and the rows name where they read from.
        std::string shown_as_file =
            std::regex_replace(from_input.output, std::regex("\\(standard input\\)"), "tenths.txt");
        // Comes after the form in parentheses; the other way round would leave "(tenths.txt)"
        // where the file's own output has no parentheses.
        shown_as_file = std::regex_replace(shown_as_file, std::regex("standard input"), "tenths.txt");
        EXPECT_EQ(from_file.output, shown_as_file) << format;
    }
    const std::string totals = run_report_with({"--format", "tests", "tenths.txt"}).output;
    // The spaces before and the line end after make sure that 400 is the whole figure, not part of
    // a longer one.
    EXPECT_NE(totals.find("  400\n"), std::string::npos) << totals.substr(totals.size() - 200);
    EXPECT_EQ(read({"tenths.txt"}, {1000, 4}, ReportFormat::tests).closing,
              read({"tenths.txt"}, {1 << 20, 1}, ReportFormat::tests).closing);
}

TEST_F(PiecesOfAFile, AFileThatCannotBeOpenedIsReportedAndTheOthersRead) {
    write_file("other.txt", block("Other"));
    const Reading reading = read({"missing.txt", "other.txt"}, {}, ReportFormat::csv);
    EXPECT_FALSE(reading.totals.every_file_read);
    // The message has no line number, as it comes through failed and not skipped. The reason is
    // the system's own text for a missing file.
    EXPECT_EQ(reading.messages, std::vector<std::string>{"missing.txt: No such file or directory"});
    EXPECT_EQ(reading.totals.tests_read, 1);
}

}  // namespace
