#include "drill/drill_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "build_config.h"
#include "expected_problems.h"
#include "scratch_directory.h"

namespace {

constexpr CalendarTime NOW = 1709543107;
const std::string NOW_STAMP = "Mon Mar 04 09:05:07 2024\n";
const std::string SEPARATOR = std::string("-------- quorvil.exe freeware from ") + PUBLISHER_ADDRESS + "---------\n";

// What the console must show, assembled from the dialogue's own texts.
class Transcript {
public:
    Transcript& opening() {
        text_ += "Corvalle -- multiply/divide integers\n\n";
        text_ += std::string("quorvil.exe -- freeware from ") + PUBLISHER_ADDRESS + "\n";
        text_ += "Dedicated to Torvessa\n\n";
        text_ += "What is your name? ";
        text_ += "How big do you want the factors to be? ";
        return *this;
    }

    Transcript& test_start() {
        text_ += "Starting time:  " + NOW_STAMP + "\n\nOk, GO!!!   Good luck!!!\n\n";
        text_ += "MULTIPLY OR DIVIDE AS INDICATED.\n\n";
        return *this;
    }

    Transcript& problem(int number, const ExpectedProblem& problem) {
        char label[8];
        std::snprintf(label, sizeof label, "%2d.   ", number);
        text_ += label + problem.prompt;
        return *this;
    }

    Transcript& right(const std::string& name, int count, int number) {
        text_ += "That is right, " + name + "!  Now you have " + std::to_string(count) + " out of " +
                 std::to_string(number) + "\n\n";
        return *this;
    }

    Transcript& wrong(const ExpectedProblem& problem) {
        text_ += "******************* Sorry ... the correct answer is   " + problem.answer + "\n\n";
        return *this;
    }

    Transcript& report(const std::string& name, std::int32_t bound, int count, const std::string& grade,
                       int score) {
        const int percent = count * 5;
        text_ += SEPARATOR + "Test results for " + name + ":\n";
        text_ += "Ending time:    " + NOW_STAMP + "Starting time:  " + NOW_STAMP;
        text_ += "Elapsed time:   0 seconds.\n\nTest description: 20 problems, multiply integers\n";
        text_ += "Factor range [-" + std::to_string(bound) + "," + std::to_string(bound) + "]\n";
        text_ += "You got " + std::to_string(count) + " right out of 20.  Grade is " + std::to_string(percent) +
                 "% -- " + grade + "\n";
        text_ += "Timed performance score is " + std::to_string(score) + "\n";
        return *this;
    }

    Transcript& go_again_prompt() {
        text_ += "\nDo you want to go again? (y or n) ";
        return *this;
    }

    Transcript& end_of_input() {
        text_ += "\n";
        return *this;
    }

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

struct DrillRun {
    int status;
    std::string output;
};

DrillRun run_with(const std::string& input_text, CalendarTime now = NOW) {
    std::istringstream input(input_text);
    std::ostringstream output;
    const int status = run_drill(input, output, [now] { return now; });
    return {status, output.str()};
}

class Drill : public InScratchDirectory {
protected:
    void SetUp() override {
        InScratchDirectory::SetUp();
        setenv("TZ", "UTC0", 1);
        tzset();
    }

    // The script of a test answered right where `right` says so, wrongly
    // elsewhere, and the transcript that it must give.
    void take_test(ExpectedProblems& problems, const std::string& name, std::int32_t bound,
                   const std::vector<bool>& right, const std::string& grade, int score) {
        transcript_.test_start();
        int count = 0;
        for (int number = 1; number <= 20; ++number) {
            const ExpectedProblem problem = problems.next();
            transcript_.problem(number, problem);
            if (right[number - 1]) {
                script_ += problem.answer + "\n";
                transcript_.right(name, ++count, number);
            } else {
                script_ += problem.answer + "1\n";
                transcript_.wrong(problem);
            }
        }
        transcript_.report(name, bound, count, grade, score).go_again_prompt();
    }

    std::string script_;
    Transcript transcript_;
};

const std::vector<bool> ALL_RIGHT(20, true);
const std::vector<bool> ALL_WRONG(20, false);
const std::vector<bool> ODD_RIGHT = {true, false, true, false, true, false, true, false, true, false,
                                     true, false, true, false, true, false, true, false, true, false};

TEST_F(Drill, RunsTwoTestsFromOneUnbrokenSequenceOfDraws) {
    ExpectedProblems problems(NOW, 12);
    script_ = "Ann\n12\n";
    transcript_.opening();
    take_test(problems, "Ann", 12, ODD_RIGHT, "F", 500);
    script_ += "y\n";
    take_test(problems, "Ann", 12, ALL_RIGHT, "A+", 2000);
    script_ += "n\n";

    const DrillRun run = run_with(script_);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, transcript_.text());
    const std::string records = InScratchDirectory::records();
    EXPECT_EQ(records.find(SEPARATOR), 0U);
    EXPECT_NE(records.find("Results: 10 right out of 20, grade 50% / F\nTime/performance rating: 500\n" + SEPARATOR),
              std::string::npos);
    const std::string last_lines = "Results: 20 right out of 20, grade 100% / A+\nTime/performance rating: 2000\n";
    EXPECT_EQ(records.substr(records.size() - last_lines.size()), last_lines);
}

TEST_F(Drill, AcceptsCrLfLineEndsAsLineFeeds) {
    ExpectedProblems problems(NOW, 7);
    script_ = "Bo\n7\n";
    transcript_.opening();
    take_test(problems, "Bo", 7, ODD_RIGHT, "F", 500);
    script_ += "n\n";
    std::string crlf_script;
    for (const char c : script_) {
        crlf_script += c == '\n' ? "\r\n" : std::string(1, c);
    }
    EXPECT_EQ(run_with(crlf_script).output, transcript_.text());
}

TEST_F(Drill, PassesOverEmptyAnswersAndJudgesBlankOnesWrong) {
    ExpectedProblems problems(NOW, 5);
    const ExpectedProblem first = problems.next();
    const ExpectedProblem second = problems.next();
    const ExpectedProblem third = problems.next();
    const DrillRun run = run_with("Cy\n5\n\n\n   \nzero\n\n" + third.answer + "\n");
    transcript_.opening()
        .test_start()
        .problem(1, first)
        .wrong(first)
        .problem(2, second)
        .wrong(second)
        .problem(3, third)
        .right("Cy", 1, 3)
        .problem(4, problems.next())
        .end_of_input();
    EXPECT_EQ(run.output, transcript_.text());
}

struct BoundCase {
    const char* lines;
    std::int32_t bound;
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.bound; }

class BoundLines : public Drill, public ::testing::WithParamInterface<BoundCase> {};

// The first problem tells which bound the drill took.
TEST_P(BoundLines, AreReadUntilOneHoldsAnInteger) {
    const DrillRun run = run_with(std::string("Di\n") + GetParam().lines);
    transcript_.opening().test_start().problem(1, ExpectedProblems(NOW, GetParam().bound).next()).end_of_input();
    EXPECT_EQ(run.output, transcript_.text());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, BoundLines,
    ::testing::Values(BoundCase{"0\n", 2}, BoundCase{"1\n", 2}, BoundCase{"-1\n", 2}, BoundCase{"-12\n", 12},
                      BoundCase{"  7 apples\n", 7}, BoundCase{"-2147483648\n", 2}, BoundCase{"2147483647\n", 3162},
                      BoundCase{"3163\n", 3162}, BoundCase{"+3162\n", 3162}, BoundCase{"apples\n\n  \n-\n5\n", 5},
                      BoundCase{"4294967311\n", 15}));

struct NormaliseCase {
    std::int32_t typed;
    std::int32_t bound;
};

void PrintTo(const NormaliseCase& c, std::ostream* os) { *os << c.typed; }

class NormaliseFactorBound : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(NormaliseFactorBound, KeepsTheBoundWithinItsLimits) {
    EXPECT_EQ(normalise_factor_bound(GetParam().typed), GetParam().bound);
}

INSTANTIATE_TEST_SUITE_P(Values, NormaliseFactorBound,
                         ::testing::Values(NormaliseCase{2, 2}, NormaliseCase{-2, 2}, NormaliseCase{3162, 3162},
                                           NormaliseCase{-3162, 3162}, NormaliseCase{-3163, 3162},
                                           NormaliseCase{-2147483647, 3162}, NormaliseCase{-2147483647 - 1, 2}));

struct NameCase {
    const char* what;
    std::string typed;
    std::string stored;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

class StudentNames : public Drill, public ::testing::WithParamInterface<NameCase> {};

TEST_P(StudentNames, AreTakenAsTypedUpTo255Characters) {
    ExpectedProblems problems(NOW, 4);
    const ExpectedProblem first = problems.next();
    const DrillRun run = run_with(GetParam().typed + "\n4\n" + first.answer + "\n");
    transcript_.opening()
        .test_start()
        .problem(1, first)
        .right(GetParam().stored, 1, 1)
        .problem(2, problems.next())
        .end_of_input();
    EXPECT_EQ(run.output, transcript_.text());
}

INSTANTIATE_TEST_SUITE_P(Lengths, StudentNames,
                         ::testing::Values(NameCase{"empty", "", ""}, NameCase{"blanks", "  ", "  "},
                                           NameCase{"percent_signs", "100%s %d", "100%s %d"},
                                           NameCase{"full", std::string(255, 'n'), std::string(255, 'n')},
                                           NameCase{"too_long", std::string(300, 'm'), std::string(255, 'm')}),
                         [](const auto& info) { return std::string(info.param.what); });

struct GoAgainCase {
    const char* what;
    const char* reply;
    bool again;
};

void PrintTo(const GoAgainCase& c, std::ostream* os) { *os << '"' << c.reply << '"'; }

class GoAgainReplies : public Drill, public ::testing::WithParamInterface<GoAgainCase> {};

TEST_P(GoAgainReplies, StartAnotherTestOnlyWhenTheyBeginWithY) {
    ExpectedProblems problems(NOW, 3);
    script_ = "Ed\n3\n";
    transcript_.opening();
    take_test(problems, "Ed", 3, ALL_WRONG, "F", 0);
    script_ += std::string(GetParam().reply) + "\n";
    if (GetParam().again) {
        transcript_.test_start().problem(1, problems.next()).end_of_input();
    }
    EXPECT_EQ(run_with(script_).output, transcript_.text());
}

INSTANTIATE_TEST_SUITE_P(Replies, GoAgainReplies,
                         ::testing::Values(GoAgainCase{"yes", "yes", true}, GoAgainCase{"upper_y", "Y", true},
                                           GoAgainCase{"y", "y", true}, GoAgainCase{"n", "n", false},
                                           GoAgainCase{"empty", "", false}, GoAgainCase{"blank_then_y", " y", false},
                                           GoAgainCase{"other", "sure", false}),
                         [](const auto& info) { return std::string(info.param.what); });

struct EndCase {
    const char* what;
    const char* input;
    const char* last_prompt;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.what; }

class EndOfInput : public Drill, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfInput, EndsTheDrillAfterOneLineFeed) {
    const DrillRun run = run_with(GetParam().input);
    EXPECT_EQ(run.status, 0);
    const std::string ending = std::string(GetParam().last_prompt) + "\n";
    ASSERT_GE(run.output.size(), ending.size());
    EXPECT_EQ(run.output.substr(run.output.size() - ending.size()), ending);
    EXPECT_FALSE(std::filesystem::exists("records.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    AtEachRead, EndOfInput,
    ::testing::Values(EndCase{"name", "", "What is your name? "},
                      EndCase{"bound", "Fay\n", "How big do you want the factors to be? "},
                      EndCase{"bound_after_words", "Fay\nmany\n\n", "How big do you want the factors to be? "},
                      EndCase{"ctrl_z_at_bound", "Fay\n\x1a\n9\n", "How big do you want the factors to be? "},
                      EndCase{"answer", "Fay\n9\n", "= "}, EndCase{"answer_after_empty_lines", "Fay\n9\n1\n\n\n", "= "}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Drill, EndsAtTheGoAgainPromptAfterRecordingTheTest) {
    ExpectedProblems problems(NOW, 6);
    script_ = "Gus\n6\n";
    transcript_.opening();
    take_test(problems, "Gus", 6, ALL_RIGHT, "A+", 2000);
    transcript_.end_of_input();
    EXPECT_EQ(run_with(script_).output, transcript_.text());
    EXPECT_EQ(records().find(SEPARATOR + "Test results for Gus:\n"), 0U);
}

TEST_F(Drill, GoesOnWhenTheRecordsFileCannotBeWritten) {
    std::filesystem::create_directory("records.txt");
    ExpectedProblems problems(NOW, 8);
    script_ = "Hal\n8\n";
    transcript_.opening();
    take_test(problems, "Hal", 8, ODD_RIGHT, "F", 500);
    script_ += "y\n";
    take_test(problems, "Hal", 8, ALL_RIGHT, "A+", 2000);
    script_ += "n\n";
    EXPECT_EQ(run_with(script_).output, transcript_.text());
}

// A console that no longer takes output must not keep the drill reading.
class RefusingOutput : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST_F(Drill, EndsWhenTheConsoleStopsTakingOutput) {
    RefusingOutput refusing;
    std::ostream output(&refusing);
    std::string endless = "Ida\n5\n";
    for (int i = 0; i < 100000; ++i) {
        endless += "1\ny\n";
    }
    std::istringstream input(endless);
    EXPECT_EQ(run_drill(input, output, [] { return NOW; }), 0);
    EXPECT_LT(input.tellg(), 100);
}

}  // namespace
