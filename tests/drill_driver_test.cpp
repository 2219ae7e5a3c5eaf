#include "drill/drill_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue.h"
#include "scratch_directory.h"
#include "temporary_stream.h"

namespace {

struct DrillRun {
    int status;
    std::string output;
};

DrillRun run_with(const std::string& input_text) {
    const TemporaryStream input(input_text);
    const TemporaryStream output;
    const int status = run_drill(
        {input.get(), output.get(), stderr}, [] { return NOW; }, system_disk());
    return {status, output.contents()};
}

class Drill : public InScratchDirectory {
protected:
    void SetUp() override {
        InScratchDirectory::SetUp();
        setenv("TZ", "UTC0", 1);
        tzset();
    }

    Transcript transcript_{NOW_STAMP};
};

TEST_F(Drill, RunsTwoTestsFromOneUnbrokenSequenceOfDraws) {
    Dialogue dialogue("Ann", 12, NOW, NOW_STAMP);
    dialogue.take_test(ODD_RIGHT, "F").reply("y").take_test(ALL_RIGHT, "A+").reply("n");
    const DrillRun run = run_with(dialogue.script());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, dialogue.console());
    EXPECT_EQ(records(), dialogue.records());
}

TEST_F(Drill, AcceptsCrLfLineEndsAsLineFeeds) {
    Dialogue dialogue("Bo", 7, NOW, NOW_STAMP);
    dialogue.take_test(ODD_RIGHT, "F").reply("n");
    EXPECT_EQ(run_with(with_crlf(dialogue.script())).output, dialogue.console());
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

INSTANTIATE_TEST_SUITE_P(Forms, BoundLines,
                         ::testing::Values(BoundCase{"0\n", 2}, BoundCase{"1\n", 2}, BoundCase{"-1\n", 2},
                                           BoundCase{"-12\n", 12}, BoundCase{"  7 apples\n", 7},
                                           BoundCase{"-2147483648\n", 2}, BoundCase{"2147483647\n", 3162},
                                           BoundCase{"3163\n", 3162}, BoundCase{"+3162\n", 3162},
                                           BoundCase{"apples\n\n  \n-\n5\n", 5}, BoundCase{"4294967311\n", 15}));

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
    Dialogue dialogue("Ed", 3, NOW, NOW_STAMP);
    dialogue.take_test(ALL_WRONG, "F").reply(GetParam().reply);
    if (GetParam().again) {
        dialogue.transcript().test_start().problem(1, dialogue.problems().next()).end_of_input();
    }
    EXPECT_EQ(run_with(dialogue.script()).output, dialogue.console());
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
                      EndCase{"answer", "Fay\n9\n", "= "},
                      EndCase{"answer_after_empty_lines", "Fay\n9\n1\n\n\n", "= "}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Drill, EndsAtTheGoAgainPromptAfterRecordingTheTest) {
    Dialogue dialogue("Gus", 6, NOW, NOW_STAMP);
    dialogue.take_test(ALL_RIGHT, "A+").end_of_input();
    EXPECT_EQ(run_with(dialogue.script()).output, dialogue.console());
    EXPECT_EQ(records(), dialogue.records());
}

TEST_F(Drill, GoesOnWhenTheRecordsFileCannotBeWritten) {
    std::filesystem::create_directory("records.txt");
    Dialogue dialogue("Hal", 8, NOW, NOW_STAMP);
    dialogue.take_test(ODD_RIGHT, "F").reply("y").take_test(ALL_RIGHT, "A+").reply("n");
    EXPECT_EQ(run_with(dialogue.script()).output, dialogue.console());
    EXPECT_TRUE(std::filesystem::is_empty("records.txt"));
}

// A console that no longer takes output must not keep the drill reading.
TEST_F(Drill, EndsWhenTheConsoleStopsTakingOutput) {
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::setvbuf(full, nullptr, _IONBF, 0);
    std::string endless = "Ida\n5\n";
    for (int i = 0; i < 100000; ++i) {
        endless += "1\ny\n";
    }
    const TemporaryStream input(endless);
    std::setvbuf(input.get(), nullptr, _IONBF, 0);
    EXPECT_EQ(run_drill(
                  {input.get(), full, stderr}, [] { return NOW; }, system_disk()),
              0);
    EXPECT_EQ(std::ftell(input.get()), 0);
    std::fclose(full);
}

}  // namespace
