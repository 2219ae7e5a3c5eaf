/*
 * Feeds small record texts to a RecordsParser and compares what it hands its sinks with expected
 * strings. The helpers `parsed` and `starts_of` cut a text into feeds, finish the parser and
 * return the list that their sink, PieceRead or StartsRead, has gathered. Whole texts go through
 * RecordsFiles, which repeats each case with different feed sizes; single altered lines go through
 * BlockLineForms, one block per case. Both tables start from the default block of BlockLines and
 * share the row ANN as the answer for it, so a change to that default block changes nearly every
 * expectation.
 */
#include "records/records_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records_text.h"
#include "report/views/rows/test_rows.h"

namespace {

// What the parser found, one text per test or skipped stretch, with the
// line it begins at.
class PieceRead : public RecordsSink {
public:
    // A test is told by its first line and its row, such as "10: Bo,2024-03-04T09:05:07,...", so a
    // wrong line count fails a case as surely as a wrong figure does.
    void take_test(const TestRecord& test, const TextPlace& place) override {
        std::string row;
        append_csv_row(test, {test.student_name}, "", row);
        // Without the empty source and the line end.
        found.push_back(std::to_string(place.line) + ": " + row.substr(0, row.size() - 3));
    }

    void take_skipped(const TextPlace& place, const char* what, std::int64_t wrong_line, const char* detail) override {
        found.push_back(std::to_string(place.line) + ": skipped: " + what +
                        (wrong_line > 0 ? " at line " + std::to_string(wrong_line) : "") +
                        (detail != nullptr ? std::string(": ") + detail : ""));
    }

    // Tests and skipped stretches share one list, so their order relative to each other is
    // compared too.
    std::vector<std::string> found;
};

// The default feed size is larger than these texts, so each goes in as one feed. An empty text is
// never fed at all and only finished. The feed size must be above zero, or the loop would not
// advance.
std::vector<std::string> parsed(const std::string& bytes, std::size_t feed_size = 1 << 20) {
    PieceRead findings;
    RecordsParser parser(findings, 0);
    for (std::size_t at = 0; at < bytes.size(); at += feed_size) {
        // The last feed is cut to what is left: 10 bytes fed 7 at a time go in as 7 and then 3.
        parser.feed(bytes.data() + at, std::min(feed_size, bytes.size() - at));
    }
    // Must follow the last feed. That a separator alone, or a record of fewer than nine lines,
    // will get no more text is known only once the input has ended.
    parser.finish(true);
    return findings.found;
}

// The starts of what a reading takes, in its order: of each test read whole,
// or, reading starts only, of each block whose start could be read.
class StartsRead : public RecordsSink, public StartsSink {
public:
    // Whole tests go through the same function as bare starts, so the lists of both ways of
    // reading have one form and can be compared.
    void take_test(const TestRecord& test, const TextPlace& place) override { take_start(test.start_time, place); }
    // Skipped stretches are left out on purpose: the two ways of reading may skip different
    // blocks, and only the starts are compared.
    void take_skipped(const TextPlace&, const char*, std::int64_t, const char*) override {}
    void take_start(const std::optional<LocalTime>& start, const TextPlace&) override {
        // Hour and minute are not padded, so 09:00:00 becomes "9:0". Date and seconds are dropped,
        // so tests that are to be told apart here need different minutes.
        starts.push_back(start ? std::to_string(start->hour) + ":" + std::to_string(start->minute) : "unknown");
    }

    std::vector<std::string> starts;
};

// Reads the same text either way: whole tests when `starts_only` is false, otherwise only the
// starts of blocks.
std::vector<std::string> starts_of(const std::string& bytes, bool starts_only, std::size_t feed_size = 1 << 20) {
    StartsRead read;
    // One object serves as both sinks. The third argument is what asks for starts only; a null
    // pointer there gives the ordinary reading.
    RecordsParser parser(read, 0, starts_only ? &read : nullptr);
    for (std::size_t at = 0; at < bytes.size(); at += feed_size) {
        parser.feed(bytes.data() + at, std::min(feed_size, bytes.size() - at));
    }
    parser.finish(true);
    return read.starts;
}

// Whether `part` is `whole` with some items left out.
bool is_subsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    // Looks for each item from just behind the previous match, so order counts: {9:0, 10:30} is
    // found in {9:0, 8:15, 10:30}, but {10:30, 9:0} is not. An empty `part` is found in anything.
    auto at = whole.begin();
    for (const std::string& item : part) {
        at = std::find(at, whole.end(), item);
        if (at == whole.end()) {
            return false;
        }
        // Steps past the match so that it cannot serve twice: two equal starts in `part` need two
        // in `whole`.
        ++at;
    }
    return true;
}

// The row of the unchanged block: name, start, end, seconds, factor bound, right answers,
// problems, percentage, grade and rating. Cases with another name put it before ANN.substr(3),
// which begins at the first comma, or ANN.substr(4), which begins after it.
const std::string ANN = "Ann,2024-03-04T09:05:07,2024-03-04T09:06:42,95,12,19,20,95,A,19";

// Gives the default block with only the lines that `change` touches replaced, so a case shows just
// what differs.
BlockLines with(const std::function<void(BlockLines&)>& change) {
    BlockLines lines;
    change(lines);
    return lines;
}

struct FileCase {
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores
    // and must be unique in its suite.
    const char* what;
    std::string bytes;
    std::vector<std::string> found;
};

// GoogleTest finds this by the argument's type and prints the case's name on failure instead of
// its raw bytes.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.what; }

class RecordsFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(RecordsFiles, GiveTheirTestsAndSayWhatWasSkipped) {
    // One feed gives the reference result; the smaller feeds then split separators, line ends and
    // the byte order mark at many places.
    EXPECT_EQ(parsed(GetParam().bytes), GetParam().found);
    // The same bytes fed a few at a time, or one by one, give the same.
    EXPECT_EQ(parsed(GetParam().bytes, 7), GetParam().found);
    EXPECT_EQ(parsed(GetParam().bytes, 1), GetParam().found);
    // A reading of starts alone, which tells whether a file is in time
    // order, sees the start of every test the whole reading takes.
    for (const std::size_t feed_size : {std::size_t{1} << 20, std::size_t{7}, std::size_t{1}}) {
        // The whole reading's starts come first, as the part. Starts alone may include more, since
        // a block refused for a later line can still have a readable start.
        EXPECT_TRUE(is_subsequence(starts_of(GetParam().bytes, false), starts_of(GetParam().bytes, true, feed_size)))
            << "fed " << feed_size << " bytes at a time";
    }
}

TEST(RecordsParser, ReadingStartsOnlyGivesTheStartOfEveryBlockThatHasOne) {
    // Its start reads well but its rating does not fit its figures, so the whole reading drops the
    // block while the reading of starts still gives 8:15.
    BlockLines inconsistent;
    inconsistent.start = "Starting time:  Mon Mar 04 08:15:00 2024";
    inconsistent.rating = "Time/performance rating: 999";
    // This start cannot be read, so neither reading gives anything for the block, not even
    // "unknown". That word comes from Bob's block, whose start is validly written as not known.
    BlockLines unreadable_start;
    unreadable_start.start = "Starting time:  soon";
    const std::string text = started("Ann", "09:00:00") + inconsistent.text() +
                             block().substr(0, block().find("Starting")) + unreadable_start.text() +
                             started("Bob", "") + "a note\n" + started("Cy", "10:30:00");
    // The block at 8:15 is absent here, and so are the one cut off before its starting line and
    // the one with the unreadable start.
    EXPECT_EQ(starts_of(text, false), (std::vector<std::string>{"9:0", "unknown", "10:30"}));
    for (const std::size_t feed_size : {std::size_t{1} << 20, std::size_t{5}}) {
        EXPECT_EQ(starts_of(text, true, feed_size), (std::vector<std::string>{"9:0", "8:15", "unknown", "10:30"}))
            << "fed " << feed_size << " bytes at a time";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RecordsFiles,
    ::testing::Values(
        FileCase{"empty", "", {}}, FileCase{"one_block", block(), {"1: " + ANN}},
        FileCase{"two_blocks", block() + block("Bo"), {"1: " + ANN, "10: Bo" + ANN.substr(3)}},
        FileCase{"cr_lf", BlockLines().text("\r\n"), {"1: " + ANN}},
        FileCase{
            "cr_lf_mixed_in", block() + BlockLines().text("\r\n") + block(), {"1: " + ANN, "10: " + ANN, "19: " + ANN}},
        FileCase{
            "other_publisher",
            with([](BlockLines& b) { b.separator = "-------- quorvil.exe freeware from example.org---------"; }).text(),
            {"1: " + ANN}},
        // As Notepad saves a file, and a start that only looks like it.
        FileCase{"byte_order_mark", "\xEF\xBB\xBF" + block(), {"1: " + ANN}},
        FileCase{
            "start_of_a_byte_order_mark", "\xEF\xBB" + block(), {"1: skipped: text before the separator", "1: " + ANN}},
        FileCase{"byte_order_mark_alone", "\xEF\xBB\xBF", {}},
        FileCase{"text_before_the_separator",
                 "kept by hand" + block() + block(),
                 {"1: skipped: text before the separator", "1: " + ANN, "10: " + ANN}},
        FileCase{"text_between_blocks",
                 block() + "a note\n\nanother\n" + block(),
                 {"1: " + ANN, "10: skipped: text outside a record", "13: " + ANN}},
        FileCase{"blank_lines_only", "\n\n\n", {"1: skipped: text outside a record"}},
        FileCase{"cut_short_by_the_next_block",
                 block().substr(0, block().find("Elapsed")) + block(),
                 {"1: skipped: record cut short at line 5", "5: " + ANN}},
        FileCase{"fewer_than_nine_lines_at_the_end",
                 block() + block().substr(0, block().find("20 problems")),
                 {"1: " + ANN, "10: skipped: incomplete record at end of file"}},
        FileCase{"last_line_without_its_line_end",
                 block() + block().substr(0, block().size() - 1),
                 {"1: " + ANN, "10: skipped: incomplete record at end of file"}},
        FileCase{"separator_alone_at_the_end",
                 block() + BlockLines().separator,
                 {"1: " + ANN, "10: skipped: incomplete record at end of file"}},
        FileCase{"separator_being_written",
                 block() + "a note\n" + BlockLines().separator.substr(0, 12),
                 {"1: " + ANN, "10: skipped: text outside a record", "11: skipped: incomplete record at end of file"}},
        FileCase{"stray_text_at_the_end", block() + "half a li", {"1: " + ANN, "10: skipped: text outside a record"}},
        FileCase{"reading_goes_on_after_a_malformed_block",
                 with([](BlockLines& b) { b.elapsed = "Elapsed time:   soon seconds."; }).text() + "junk\n" + block(),
                 {"1: skipped: malformed elapsed time at line 5", "11: " + ANN}}),
    [](const auto& info) { return std::string(info.param.what); });

struct LineCase {
    const char* what;
    // Applied to a fresh default block; lines it leaves alone keep the values seen in ANN.
    std::function<void(BlockLines&)> change;
    std::string found;  // the row, or what was skipped
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.what; }

class BlockLineForms : public ::testing::TestWithParam<LineCase> {};

TEST_P(BlockLineForms, AreReadOrSkipped) {
    const std::vector<std::string> found = parsed(with(GetParam().change).text());
    // Stops the test before `found[0]` is used on an empty list, and makes sure the block gives
    // one piece, not a row and a skip together.
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0], "1: " + GetParam().found);
}

// These helpers return a function that replaces one line of a block. The text is captured by value
// because the function is called long after the argument is gone.
const auto student = [](std::string line) { return [line](BlockLines& b) { b.student = line; }; };
const auto end = [](std::string line) { return [line](BlockLines& b) { b.end = line; }; };
const auto elapsed = [](std::string line) { return [line](BlockLines& b) { b.elapsed = line; }; };
const auto range = [](std::string line) { return [line](BlockLines& b) { b.range = line; }; };
const auto result = [](std::string line) { return [line](BlockLines& b) { b.result = line; }; };
const auto rating = [](std::string line) { return [line](BlockLines& b) { b.rating = line; }; };
// Replaces both stamps, for cases where the start and the end have to change together.
const auto stamps = [](std::string end_line, std::string start_line) {
    return [end_line, start_line](BlockLines& b) {
        b.end = end_line;
        b.start = start_line;
    };
};
// Changes the figures together so that they still agree: 20 right in "2.5" seconds gives 100, A+
// and 800. The seconds are passed as text so that a form such as "1e+06" reaches the parser
// unchanged.
const auto results = [](int right, std::string seconds) {
    return [right, seconds](BlockLines& b) { b.set_results(right, seconds); };
};

// The stamps of the unchanged block, for rows whose other figures differ.
const std::string TIMES = "2024-03-04T09:05:07,2024-03-04T09:06:42";
// Each use adds the line number and the reason, so a case also fixes which check refused the
// block.
const std::string INCONSISTENT = "skipped: inconsistent figures at line ";

// Malformed means that a line does not read; inconsistent means that it reads but contradicts
// other figures. Accepted ratings equal percentage times right answers over seconds, cut to a
// whole number: 95 * 19 / 95 is 19. Times below zero count as one second, giving 1805. Seconds
// must be spelled as %g prints them, so 1e+06 is read and 1000000 refused. The name with a NUL is
// built with its length, 21, because the literal would otherwise end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Lines, BlockLineForms,
    ::testing::Values(
        LineCase{"name_with_colons", student("Test results for a:b: c:"), "a:b: c," + ANN.substr(4)},
        LineCase{"name_with_comma_and_quotes", student("Test results for O'Neil, \"Jo\":"),
                 "\"O'Neil, \"\"Jo\"\"\"" + ANN.substr(3)},
        LineCase{"name_like_a_tag", student("Test results for <b>=1:"), "<b>=1" + ANN.substr(3)},
        LineCase{"name_not_utf8", student("Test results for \xff\xfe:"), "\xef\xbf\xbd\xef\xbf\xbd" + ANN.substr(3)},
        LineCase{"empty_name", student("Test results for :"), ANN.substr(3)},
        LineCase{"name_with_nul", student(std::string("Test results for A\0n:", 21)),
                 "skipped: malformed student at line 2"},
        LineCase{"no_colon", student("Test results for Ann"), "skipped: malformed student at line 2"},
        LineCase{"unknown_stamp", end("Ending time:    ??? ??? ?? ??:??:?? ????"),
                 "Ann,2024-03-04T09:05:07,,95,12,19,20,95,A,19"},
        LineCase{"year_before_1000",
                 stamps("Ending time:    Fri Jan 01 00:00:00  500", "Starting time:  Fri Jan 01 00:00:00  500"),
                 "Ann,0500-01-01T00:00:00,0500-01-01T00:00:00,95,12,19,20,95,A,19"},
        LineCase{"leap_second",
                 stamps("Ending time:    Sat Dec 31 23:59:60 2016", "Starting time:  Sat Dec 31 23:58:25 2016"),
                 "Ann,2016-12-31T23:58:25,2016-12-31T23:59:60,95,12,19,20,95,A,19"},
        LineCase{"wrong_weekday", end("Ending time:    Tue Mar 04 09:06:42 2024"),
                 "skipped: malformed ending time at line 3"},
        LineCase{"no_such_day", end("Ending time:    Fri Feb 30 09:06:42 2024"),
                 "skipped: malformed ending time at line 3"},
        LineCase{"stamp_of_another_form", end("Ending time:    2024-03-04 09:06:42"),
                 "skipped: malformed ending time at line 3"},
        LineCase{"stamp_cut_short", end("Ending time:    Mon Mar 04 09:06"),
                 "skipped: malformed ending time at line 3"},
        LineCase{"starting_line_wrong", [](BlockLines& b) { b.start = "Started:  Mon Mar 04 09:05:07 2024"; },
                 "skipped: malformed starting time at line 4"},
        LineCase{"clock_set_back", results(19, "-60"), "Ann," + TIMES + ",-60,12,19,20,95,A,1805"},
        LineCase{"a_million_seconds", results(19, "1e+06"), "Ann," + TIMES + ",1000000,12,19,20,95,A,0"},
        LineCase{"exponent_elapsed", results(19, "1.23457e+06"), "Ann," + TIMES + ",1234570,12,19,20,95,A,0"},
        LineCase{"tenths_of_a_second", results(20, "2.5"), "Ann," + TIMES + ",2.5,12,20,20,100,A+,800"},
        LineCase{"far_exponent_elapsed", results(20, "1e+300"),
                 "Ann," + TIMES + ",1" + std::string(300, '0') + ",12,20,20,100,A+,0"},
        LineCase{"elapsed_not_as_printed", elapsed("Elapsed time:   1000000 seconds."),
                 "skipped: malformed elapsed time at line 5"},
        LineCase{"elapsed_with_leading_zero", elapsed("Elapsed time:   095 seconds."),
                 "skipped: malformed elapsed time at line 5"},
        LineCase{"description_wrong", [](BlockLines& b) { b.description = "20 problems, divide integers"; },
                 "skipped: malformed description at line 6"},
        LineCase{"bound_above_the_drills_cap", range("Factor range [-100000,100000]"),
                 "Ann," + TIMES + ",95,100000,19,20,95,A,19"},
        LineCase{"bound_of_one", range("Factor range [-1,1]"), "Ann," + TIMES + ",95,1,19,20,95,A,19"},
        LineCase{"positive_factors", range("Factor range [1,9]"), "Ann," + TIMES + ",95,9,19,20,95,A,19"},
        LineCase{"positive_from_another_low", range("Factor range [2,9]"), "skipped: malformed factor range at line 7"},
        LineCase{"bound_of_zero", range("Factor range [0,0]"), "skipped: malformed factor range at line 7"},
        LineCase{"range_not_symmetric", range("Factor range [-5,6]"), "skipped: malformed factor range at line 7"},
        LineCase{"range_too_large", range("Factor range [-2147483648,2147483648]"),
                 "skipped: malformed factor range at line 7"},
        LineCase{"grade_unknown", result("Results: 19 right out of 20, grade 95% / G"),
                 "skipped: malformed results at line 8"},
        LineCase{"problems_disagree", result("Results: 19 right out of 21, grade 95% / A"),
                 "skipped: malformed results at line 8"},
        LineCase{"plus_sign", result("Results: +19 right out of 20, grade 95% / A"),
                 "skipped: malformed results at line 8"},
        LineCase{"rating_missing", [](BlockLines& b) { b.rating = "Time/performance rating: "; },
                 "skipped: malformed rating at line 9"},
        // Figures that read well but that the drill cannot have written.
        LineCase{"more_right_than_problems", result("Results: 25 right out of 20, grade 125% / A+"),
                 INCONSISTENT + "8: the right answers are not 0 to the problems"},
        LineCase{"fewer_right_than_none", result("Results: -1 right out of 20, grade -5% / F"),
                 INCONSISTENT + "8: the right answers are not 0 to the problems"},
        LineCase{"percent_not_the_right_answers", result("Results: 3 right out of 20, grade 99% / A+"),
                 INCONSISTENT + "8: the percentage is not that of the right answers"},
        LineCase{"grade_not_the_percentage", result("Results: 19 right out of 20, grade 95% / B+"),
                 INCONSISTENT + "8: the grade is not that of the percentage"},
        LineCase{"another_test_length", [](BlockLines& b) {
                     // Description and results must name the same number of problems, so they
                     // change together. The rating follows: 60 * 3 / 95 is 1.89, cut to 1.
                     b.description = "5 problems, multiply integers";
                     b.result = "Results: 3 right out of 5, grade 60% / D";
                     b.rating = "Time/performance rating: 1";
                 },
                 "Ann," + TIMES + ",95,12,3,5,60,D,1"},
        LineCase{"no_problems", [](BlockLines& b) {
                     b.description = "0 problems, multiply integers";
                     b.result = "Results: 0 right out of 0, grade 0% / F";
                 },
                 INCONSISTENT + "6: the number of problems is not 1 to 100"},
        LineCase{"rating_not_the_score", rating("Time/performance rating: 20"),
                 INCONSISTENT + "9: the rating is not the timed score of the figures"},
        // A clock set back during a test, by a drill that timed tests by the
        // time of day, and by one that counts the time that passed.
        LineCase{"elapsed_far_below_zero", results(19, "-7201"), "Ann," + TIMES + ",-7201,12,19,20,95,A,1805"},
        LineCase{"ends_hours_before_it_starts", end("Ending time:    Mon Mar 04 07:05:06 2024"),
                 "Ann,2024-03-04T09:05:07,2024-03-04T07:05:06,95,12,19,20,95,A,19"},
        LineCase{"ends_within_an_hour_before_it_starts", end("Ending time:    Mon Mar 04 08:05:07 2024"),
                 "Ann,2024-03-04T09:05:07,2024-03-04T08:05:07,95,12,19,20,95,A,19"},
        // 2000 seconds is %g's text for any time from 1999.995 to 2000.005,
        // in which 20 right answers score 1 or 0.
        LineCase{"rating_within_the_rounding", [](BlockLines& b) {
                     // The rating is replaced after the results are set, since setting them writes
                     // a rating of its own. At 1999.995 seconds the score is 100 * 20 / 1999.995,
                     // just above 1; at 2000.005 it is just below 1 and is cut to 0.
                     b.set_results(20, "2000");
                     b.rating = "Time/performance rating: 0";
                 },
                 "Ann," + TIMES + ",2000,12,20,20,100,A+,0"},
        LineCase{"rating_past_the_rounding", [](BlockLines& b) {
                     // A rating of 2 would need 20 right answers within 1000 seconds, far outside
                     // what the rounding of 2000 allows.
                     b.set_results(20, "2000");
                     b.rating = "Time/performance rating: 2";
                 },
                 INCONSISTENT + "9: the rating is not the timed score of the figures"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
