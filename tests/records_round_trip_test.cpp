// Blocks written by the drill's own writer read back to the same figures.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "drill/test_summary.h"
#include "records/block_writer.h"
#include "records/records_parser.h"
#include "scratch_directory.h"
#include "temporary_stream.h"

namespace {

// Checks that a block of test figures, once written, parses back to the same values. Each Figures
// row supplies both the input and the expected result. RoundTrip formats a row into a buffer,
// while DrillRoundTrip sends it through the drill's report into a file; both then pass the text to
// read_back and compare in expect_figures. The parser reports through Collected, which keeps what
// is needed after the parser is gone.
struct Figures {
    const char* what;
    std::string name;
    CalendarTime end;
    CalendarTime start;
    // Given apart from end and start rather than derived from them: one row has equal times and
    // 0.5 seconds.
    double elapsed;
    std::int32_t bound;
    std::int32_t right;
    std::int32_t percent;
    std::string grade;
    std::int32_t score;
};

// GoogleTest finds this overload by argument type and prints the row's label instead of its raw
// bytes.
void PrintTo(const Figures& f, std::ostream* os) { *os << f.what; }

class Collected : public RecordsSink {
public:
    void take_test(const TestRecord& test, const TextPlace&) override {
        tests.push_back(test);
        // An owned string, added in step with tests and grades, so one index means the same test
        // in all three.
        names.emplace_back(test.student_name);
        grades.emplace_back(test.grade_text);
    }
    void take_skipped(const TextPlace&, const char* what, std::int64_t, const char*) override {
        skipped.emplace_back(what);
    }

    std::vector<TestRecord> tests;
    std::vector<std::string> names;
    std::vector<std::string> grades;
    std::vector<std::string> skipped;
};

Collected read_back(const std::string& text) {
    Collected collected;
    RecordsParser parser(collected, 0);
    parser.feed(text.data(), text.size());
    // Has to come before the return, since the parser is local and reports into collected.
    parser.finish(true);
    return collected;
}

std::string stamp_of(CalendarTime t) { return time_stamp(t); }

// Six significant digits are all that %g keeps.
double as_written_by_g(double value) {
    // 1234567 becomes "1.23457e+06" and reads back as 1234570, which is what the exponent_form row
    // must expect.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return std::strtod(text, nullptr);
}

std::string stamp_read_back(const std::optional<LocalTime>& time) {
    char text[TIME_STAMP_LENGTH + 1];
    write_time_stamp(time, text);
    return text;
}

class RoundTrip : public InScratchDirectory, public ::testing::WithParamInterface<Figures> {
protected:
    void SetUp() override {
        InScratchDirectory::SetUp();
        // Stamps are local time, so a fixed zone keeps them the same on every machine; tzset makes
        // the C library take up the change.
        setenv("TZ", "UTC0", 1);
        tzset();
    }

    static void expect_figures(const Collected& collected, const Figures& figures, std::size_t problems) {
        // Guards the [0] accesses below: with no test or several, it leaves this function and
        // shows the first reason for skipping, if there is one.
        ASSERT_EQ(collected.tests.size(), 1U) << (collected.skipped.empty() ? "" : collected.skipped[0]);
        const TestRecord& test = collected.tests[0];
        EXPECT_EQ(collected.names[0], figures.name);
        EXPECT_EQ(stamp_read_back(test.end_time), stamp_of(figures.end));
        EXPECT_EQ(stamp_read_back(test.start_time), stamp_of(figures.start));
        // Exact equality works because the expected value has gone through the same six-digit
        // rounding.
        EXPECT_EQ(test.elapsed_time, as_written_by_g(figures.elapsed));
        EXPECT_EQ(test.problems, static_cast<std::int32_t>(problems));
        EXPECT_EQ(test.factor_bound, figures.bound);
        EXPECT_EQ(test.correct_count, figures.right);
        EXPECT_EQ(test.percent, figures.percent);
        EXPECT_EQ(collected.grades[0], figures.grade);
        EXPECT_EQ(test.score, figures.score);
    }
};

TEST_P(RoundTrip, ThroughTheBlockWriter) {
    const Figures& figures = GetParam();
    // Named strings, because the block holds only pointers into them and they must outlive it.
    const std::string end = stamp_of(figures.end);
    const std::string start = stamp_of(figures.start);
    const RecordsBlock block{figures.name.c_str(), end.c_str(),   start.c_str(), figures.elapsed, 20,
                             -figures.bound,       figures.bound, figures.right, figures.percent, figures.grade.c_str(),
                             figures.score};
    std::string text(records_block_capacity(figures.name.size()), '\0');
    const std::optional<std::size_t> length = format_records_block(block, text.data(), text.size());
    ASSERT_TRUE(length);
    // Cuts off the unused zero bytes, so the parser gets the block alone.
    text.resize(*length);
    expect_figures(read_back(text), figures, 20);
    // A buffer too small is never written past, and says so.
    EXPECT_EQ(format_records_block(block, text.data(), *length), std::nullopt);
}

// A suite of its own, so that it can leave out OTHER_FIGURES.
class DrillRoundTrip : public RoundTrip {};

// The drill works out percent, grade and score itself from the right answers.
TEST_P(DrillRoundTrip, ThroughTheDrillsReportIntoTheRecordsFile) {
    const Figures& figures = GetParam();
    const TemporaryStream console;
    write_test_report({console.get(), stderr, system_disk(), "records.txt", nullptr},
                      {figures.name.c_str(), 20, -figures.bound, figures.bound, figures.right, figures.start,
                       figures.end, figures.elapsed, nullptr});
    expect_figures(read_back(records()), figures, 20);
}

// Holds the colon that also ends the name's line, printf conversions and broken UTF-8, but no line
// feed.
const std::string AWKWARD_NAME = "a:b, \"c\" <d> =e & '\xff\xfe' \xe2\x82 \xc3\xa9t\xc3\xa9 %s %d\t\r x";

const std::vector<Figures> DRILL_FIGURES = {
    Figures{"typical", "Ann", 1709543202, 1709543107, 95, 12, 19, 95, "A", 19},
    Figures{"awkward_name", AWKWARD_NAME, 1709543202, 1709543107, 95, 12, 19, 95, "A", 19},
    Figures{"empty_name", "", 1709543107, 1709543107, 0, 2, 0, 0, "F", 0},
    Figures{"longest_name", std::string(255, 'n'), 1709543107, 1709543107, 0, 3162, 20, 100, "A+", 2000},
    Figures{"clock_set_back", "Bo", 1709543047, 1709543107, -60, 5, 20, 100, "A+", 2000},
    Figures{"a_million_seconds", "Cy", 1710543107, 1709543107, 1000000, 9, 20, 100, "A+", 0},
    Figures{"exponent_form", "Di", 1710777674, 1709543107, 1234567, 9, 10, 50, "F", 0},
    Figures{"epoch", "Ed", 0, 0, 0, 7, 11, 55, "F", 605},
    Figures{"after_2038", "Fay", 2147483648LL, 2147483548LL, 100, 7, 16, 80, "B", 12},
    Figures{"year_9999", "Gus", 253402300799LL, 253402300700LL, 99, 7, 18, 90, "A", 16},
    Figures{"year_1", "Hal", -62135596800LL, -62135596800LL, 0, 7, 17, 85, "B", 1445},
    Figures{"year_10000_unknown", "Ida", 253402300800LL, 253402300700LL, 100, 7, 15, 75, "C", 11},
    Figures{"fraction_of_a_second", "Jo", 1709543107, 1709543107, 0.5, 7, 20, 100, "A+", 2000},
};

// Figures only an older or another build could have written.
const std::vector<Figures> OTHER_FIGURES = {
    Figures{"largest_bound", "Kim", 1709543107, 1709543107, 0, 2147483647, 20, 100, "A+", 2000},
    Figures{"longer_name_than_the_drill_takes", std::string(1000, 'k'), 1709543107, 1709543107, 0, 7, 3, 15, "F", 45},
};

std::vector<Figures> all_figures() {
    std::vector<Figures> all = DRILL_FIGURES;
    all.insert(all.end(), OTHER_FIGURES.begin(), OTHER_FIGURES.end());
    return all;
}

// The label becomes part of the test's name, so it must be unique in its list and use only
// letters, digits and underscores.
std::string figures_name(const ::testing::TestParamInfo<Figures>& info) { return info.param.what; }

INSTANTIATE_TEST_SUITE_P(Figures, RoundTrip, ::testing::ValuesIn(all_figures()), figures_name);
INSTANTIATE_TEST_SUITE_P(Figures, DrillRoundTrip, ::testing::ValuesIn(DRILL_FIGURES), figures_name);

}  // namespace
