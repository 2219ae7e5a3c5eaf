// Answers lines read back: what the drill writes comes back field for
// field, anything else is named for what is wrong with it.

#include "records/answers_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "records/answers_format.h"
#include "records/answers_parser.h"

namespace {

// Shared by the lines built below. The weekday has to agree with the date: 4 March 2024 is a
// Monday, and the same text with "Mar 05" is expected to be refused as a malformed starting time.
const char* const STAMP = "Mon Mar 04 09:05:07 2024";

// Formats one answer through the drill's own formatter, so the reader is tested against real
// output. The text keeps its closing newline, which a caller must cut off before handing it to
// read_answer_line.
std::string written(const char* name, const AnswerLine& line) {
    char text[ANSWER_LINE_CAPACITY];
    return std::string(text, format_answer_lines(name, STAMP, &line, 1, text));
}

TEST(AnswerLinesReadBack, GiveEveryFieldTheDrillWrote) {
    // The values sit at the edges: a negative factor, an exact quotient of two negatives, no
    // answer given, the extremes of int as given answers, and tenths too large for 32 bits. The
    // last line alone sets the trailing for_review flag.
    const std::vector<AnswerLine> lines = {
        {1, 11, '*', -4, -44, true, -44, true, 32},
        {2, -96, '/', -8, 12, true, -12, false, 0},
        {20, -9998244, '/', -3162, 3162, false, 0, false, 12345},
        {100, 3162, '*', 3162, 9998244, true, INT_MIN, false, 9},
        {7, 1, '*', 1, 1, true, INT_MAX, false, 100000000000},
        {8, 7, '*', -8, -56, true, -56, true, 21, true},
    };
    // 200 + 4 + 51 makes 255 bytes, the longest name accepted, since 256 is a malformed name in
    // the next test. The tab, backslash, carriage return and newline take more room once escaped,
    // so this also shows that the limit applies to the unescaped name.
    const std::string long_name = std::string(200, 'x') + "\t\\\r\n" + std::string(51, 'y');
    for (const std::string& name : {std::string("Ann"), std::string("a\tb\\c\rd\ne"), long_name, std::string()}) {
        for (const AnswerLine& line : lines) {
            const std::string text = written(name.c_str(), line);
            AnswerRecord read;
            // A null result means no fault was found. The assertion stops the test here, because
            // the fields compared below mean nothing after a failed read.
            ASSERT_EQ(read_answer_line(std::string_view(text).substr(0, text.size() - 1), read), nullptr) << text;
            EXPECT_EQ(read.student_name, name);
            ASSERT_TRUE(read.start_time);
            EXPECT_EQ(read.start_time->day, 4);
            EXPECT_EQ(read.start_time->second, 7);
            EXPECT_EQ(read.number, line.number);
            EXPECT_EQ(read.left, line.left);
            EXPECT_EQ(read.operation, line.operation);
            EXPECT_EQ(read.right, line.right);
            EXPECT_EQ(read.answer, line.answer);
            EXPECT_EQ(read.given.has_value(), line.has_given);
            // With no answer given, both sides become 0; the line above has already told a missing
            // answer from a given 0.
            EXPECT_EQ(read.given.value_or(0), line.has_given ? line.given : 0);
            EXPECT_EQ(read.was_right, line.was_right);
            EXPECT_EQ(read.tenths, line.tenths);
            EXPECT_EQ(read.for_review, line.for_review);
            EXPECT_TRUE(has_answer_fields(std::string_view(text).substr(0, text.size() - 1)));
        }
    }
}

TEST(AnswerLinesReadBack, NameWhatIsWrongWithALineTheDrillDoesNotWrite) {
    const std::string stamp = STAMP;
    // Each line departs from a good one in a way that should produce the fault beside it. A ninth
    // field is accepted only as the word "review", so eight fields ending in that word still count
    // as one too few. 57 / 8 is refused although 7 is its truncated quotient, because the division
    // is not exact.
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"Ann\t" + stamp + "\t1\t7 * 8\t56\t56\tright", "not the 8 fields of an answer"},
        {"Ann\t" + stamp + "\t1\t7 * 8\t56\t56\tright\t1.0\textra", "not the 8 fields of an answer"},
        {"Ann\t" + stamp + "\t1\t7 * 8\t56\t56\tright\t1.0\treview\treview", "not the 8 fields of an answer"},
        {"Ann\t" + stamp + "\t1\t7 * 8\t56\t56\tright\treview", "not the 8 fields of an answer"},
        {"", "not the 8 fields of an answer"},
        {"An\\x\t" + stamp + "\t1\t7 * 8\t56\t56\tright\t1.0", "malformed name"},
        {"Ann\\\t" + stamp + "\t1\t7 * 8\t56\t56\tright\t1.0", "malformed name"},
        {"A\rnn\t" + stamp + "\t1\t7 * 8\t56\t56\tright\t1.0", "malformed name"},
        {std::string(256, 'a') + "\t" + stamp + "\t1\t7 * 8\t56\t56\tright\t1.0", "malformed name"},
        {"Ann\tMon Mar 05 09:05:07 2024\t1\t7 * 8\t56\t56\tright\t1.0", "malformed starting time"},
        {"Ann\t" + stamp + "\t0\t7 * 8\t56\t56\tright\t1.0", "malformed problem number"},
        {"Ann\t" + stamp + "\t101\t7 * 8\t56\t56\tright\t1.0", "malformed problem number"},
        {"Ann\t" + stamp + "\t01\t7 * 8\t56\t56\tright\t1.0", "malformed problem number"},
        {"Ann\t" + stamp + "\t1\t7 x 8\t56\t56\tright\t1.0", "malformed question"},
        {"Ann\t" + stamp + "\t1\t7  * 8\t56\t56\tright\t1.0", "malformed question"},
        {"Ann\t" + stamp + "\t1\t0 * 8\t0\t0\tright\t1.0", "malformed question"},
        {"Ann\t" + stamp + "\t1\t+7 * 8\t56\t56\tright\t1.0", "malformed question"},
        {"Ann\t" + stamp + "\t1\t7 * 99999999999\t56\t56\tright\t1.0", "malformed question"},
        {"Ann\t" + stamp + "\t1\t7 * 8\t57\t57\tright\t1.0", "answer not that of the question"},
        {"Ann\t" + stamp + "\t1\t57 / 8\t7\t7\tright\t1.0", "answer not that of the question"},
        {"Ann\t" + stamp + "\t1\t7 * 8\t56\t-0\twrong\t1.0", "malformed given answer"},
        {"Ann\t" + stamp + "\t1\t7 * 8\t56\t5 6\twrong\t1.0", "malformed given answer"},
        {"Ann\t" + stamp + "\t1\t7 * 8\t56\t56\tRight\t1.0", "neither right nor wrong"},
        {"Ann\t" + stamp + "\t1\t7 * 8\t56\t55\tright\t1.0", "verdict not that of the given answer"},
        {"Ann\t" + stamp + "\t1\t7 * 8\t56\t\tright\t1.0", "verdict not that of the given answer"},
        {"Ann\t" + stamp + "\t1\t7 * 8\t56\t56\twrong\t1.0", "verdict not that of the given answer"},
        {"Ann\t" + stamp + "\t1\t7 * 8\t56\t56\tright\t1", "malformed seconds"},
        {"Ann\t" + stamp + "\t1\t7 * 8\t56\t56\tright\t1.25", "malformed seconds"},
        {"Ann\t" + stamp + "\t1\t7 * 8\t56\t56\tright\t-1.0", "malformed seconds"},
        {"Ann\t" + stamp + "\t1\t7 * 8\t56\t56\tright\t99999999999999999999.0", "malformed seconds"},
    };
    for (const auto& [line, fault] : cases) {
        AnswerRecord read;
        const char* found = read_answer_line(line, read);
        // Compares the characters, not the pointers, and also fails if the reader returns null for
        // a line it should refuse.
        EXPECT_STREQ(found, fault) << line;
    }
}

// What the parser found, one text per answer or skipped line.
class Found : public AnswersSink {
public:
    void take_answer(const AnswerRecord& answer, const TextPlace& place) override {
        // Gives "line@offset: name number", such as "1@0: Ann 1": lines count from 1 and byte
        // offsets from 0.
        texts.push_back(std::to_string(place.line) + "@" + std::to_string(place.offset) + ": " + answer.student_name +
                        " " + std::to_string(answer.number));
    }
    void take_skipped_line(const TextPlace& place, const char* what) override {
        texts.push_back(std::to_string(place.line) + "@" + std::to_string(place.offset) + ": skipped: " + what);
    }
    // Answers and skipped lines share one list, so a comparison also checks the order in which
    // they arrived.
    std::vector<std::string> texts;
};

TEST(AnswersParser, SkipsEachBadLineAloneAndReportsATornLastLineInAnyPieces) {
    const std::string good = written("Ann", {1, 7, '*', 8, 56, true, 56, true, 21});
    // The newline is replaced by a carriage return and newline, so this line is one byte longer
    // than the good one and must still read as an answer.
    const std::string crlf = good.substr(0, good.size() - 1) + "\r\n";
    const std::string text = good + "stray\n" + crlf + std::string(5000, 'z') + "\n" + good + good.substr(0, 20);
    const std::vector<std::string> expected = {
        "1@0: Ann 1",
        "2@" + std::to_string(good.size()) + ": skipped: not the 8 fields of an answer",
        "3@" + std::to_string(good.size() + 6) + ": Ann 1",
        "4@" + std::to_string(2 * good.size() + 7) + ": skipped: line too long for an answer",
        "5@" + std::to_string(2 * good.size() + 5008) + ": Ann 1",
        "6@" + std::to_string(3 * good.size() + 5008) + ": skipped: unfinished answer line at end of file",
    };
    // Pieces of one byte split every field and the CRLF pair; the last size feeds everything at
    // once. The results must not depend on where the pieces end.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{64}, text.size()}) {
        Found found;
        AnswersParser parser(found, 0);
        for (std::size_t at = 0; at < text.size(); at += piece) {
            parser.feed(text.data() + at, std::min(piece, text.size() - at));
        }
        parser.finish(true);
        EXPECT_EQ(found.texts, expected) << "fed " << piece << " bytes at a time";
        // Five newlines were fed; the torn sixth line has none and is not counted, though it is
        // reported.
        EXPECT_EQ(parser.line_ends(), 5);
    }
}

// Wants only Ann's lines, and counts each name asked.
class OnlyAnn : public AnswerNameFilter {
public:
    bool wants(const std::string& name) override {
        // Records the name before deciding, repeats included, so the test can see exactly when the
        // parser asks.
        asked.push_back(name);
        return name == "Ann";
    }
    std::vector<std::string> asked;
};

TEST(AnswersParser, PassesOverTheLinesOfNamesNotWantedUnread) {
    const std::string ann = written("Ann", {1, 7, '*', 8, 56, true, 56, true, 21});
    const std::string bob = written("Bob", {2, 6, '*', 7, 42, true, 42, true, 30});
    // The name holds a newline, written escaped; the filter must be asked with the unescaped name.
    const std::string escaped = written("A\nn", {3, 5, '*', 5, 25, true, 25, true, 10});
    // Bob's faulty line is not read past his name; Ann's is, and told.
    const std::string text = ann + "Bob\tfaulty\n" + bob + "Ann\tfaulty\n" + escaped + "no tab\n" + ann;
    Found found;
    OnlyAnn filter;
    AnswersParser parser(found, 0, &filter);
    parser.feed(text.data(), text.size());
    parser.finish(true);
    // 11 bytes, which also fits Bob's faulty line because both names have three letters. The 7
    // added in the last offset is the length of "no tab\n".
    const std::size_t faulty = std::string("Ann\tfaulty\n").size();
    EXPECT_EQ(found.texts,
              (std::vector<std::string>{
                  "1@0: Ann 1",
                  "4@" + std::to_string(ann.size() + faulty + bob.size()) + ": skipped: not the 8 fields of an answer",
                  "6@" + std::to_string(ann.size() + 2 * faulty + bob.size() + escaped.size()) +
                      ": skipped: not the 8 fields of an answer",
                  "7@" + std::to_string(ann.size() + 2 * faulty + bob.size() + escaped.size() + 7) + ": Ann 1",
              }));
    // Six names for seven lines: "no tab" has no tab to end a name, so it is reported without
    // asking the filter. Bob is asked about twice, once for each line.
    EXPECT_EQ(filter.asked, (std::vector<std::string>{"Ann", "Bob", "Bob", "Ann", "A\nn", "Ann"}));
    // Lines passed over still count, which keeps the line numbers of later reports correct.
    EXPECT_EQ(parser.line_ends(), 7);
}

// Takes the start of each line read, as a reader of their order alone.
class StartsFound : public AnswersSink, public StartsSink {
public:
    // This text is missing from the expected list, so a fully read answer reaching the sink would
    // fail the test.
    void take_answer(const AnswerRecord&, const TextPlace&) override { starts.emplace_back("an answer"); }
    void take_skipped_line(const TextPlace&, const char* what) override { starts.emplace_back(what); }
    void take_start(const std::optional<LocalTime>& start, const TextPlace&) override {
        // Hours and minutes are not padded: 09:05 becomes "9:5". A start without a value becomes
        // "unknown".
        starts.push_back(start ? std::to_string(start->hour) + ":" + std::to_string(start->minute) : "unknown");
    }
    std::vector<std::string> starts;
};

TEST(AnswersParser, ReadingStartsOnlyGivesTheStartOfEveryLineThatHasOne) {
    const std::string ann = written("Ann", {1, 7, '*', 8, 56, true, 56, true, 21});
    // The search begins at 4, just past "Ann\t", and finds the tab after the stamp, so Bob's line
    // keeps the rest of Ann's fields behind a stamp of question marks.
    const std::string unknown = "Bob\t??? ??? ?? ??:??:?? ????" + ann.substr(ann.find('\t', 4));
    // Faulty after its stamp, yet its start is expected, since nothing beyond the stamp matters
    // when only starts are read.
    const std::string later = "Cy\tMon Mar 04 10:30:00 2024\tnot a number\n";
    const std::string text = ann + unknown + "stray\n" + "Di\tsoon\t1\n" + later + std::string(5000, 'z') + "\n" + ann;
    StartsFound found;
    // The same object is passed as both sinks, so starts and skipped lines land in one list in
    // order.
    AnswersParser parser(found, 0, nullptr, &found);
    for (std::size_t at = 0; at < text.size(); at += 5) {
        parser.feed(text.data() + at, std::min<std::size_t>(5, text.size() - at));
    }
    parser.finish(true);
    // "stray" and the line with "soon" leave no entry at all, while the overlong line is still
    // reported as skipped.
    EXPECT_EQ(found.starts,
              (std::vector<std::string>{"9:5", "unknown", "10:30", "line too long for an answer", "9:5"}));
}

}  // namespace
