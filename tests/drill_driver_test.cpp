/*
 * Runs the whole drill on scripted input with clocks the tests control, and compares the console,
 * the records file and the answers file with texts built independently. run_with feeds the script
 * through temporary streams, while the files land in a scratch directory that lasts for one test.
 * The wall clock seeds the problems, so a generator started from the same reading and bound
 * foretells them. The later tests put an answers file or a class list in place first and look at
 * which facts the drill then reviews and under which name it records them.
 */
#include "drill/drill_driver.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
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

// A monotonic clock that moves 1.25 seconds at every reading.
std::int64_t stepping_clock() {
    // The count runs on from one test to the next, so only differences between readings have a
    // meaning.
    static std::int64_t milliseconds = 0;
    return milliseconds += 1250;
}

// By default the monotonic clock stands still, which makes every test take 0 seconds as Transcript
// expects. The wall clock is always held at NOW. Files from an earlier run in the same test stay
// in place, so a second call can build on them.
DrillRun run_with(
    const std::string& input_text, const DrillSettings& settings = {},
    MonotonicClock monotonic = [] { return std::int64_t{0}; }, std::string* errors = nullptr) {
    const TemporaryStream input(input_text);
    const TemporaryStream output;
    const TemporaryStream error_stream;
    const int status = run_drill({input.get(), output.get(), error_stream.get()}, {[] { return NOW; }, monotonic},
                                 system_disk(), settings);
    // Copied out before the temporary stream goes; without a pointer, what the drill wrote there
    // is dropped.
    if (errors != nullptr) {
        *errors = error_stream.contents();
    }
    return {status, output.contents()};
}

class Drill : public InScratchDirectory {
protected:
    void SetUp() override {
        // The base class sets up the scratch directory and has to run first. The zone is fixed
        // because NOW_STAMP is the UTC text of NOW.
        InScratchDirectory::SetUp();
        setenv("TZ", "UTC0", 1);
        tzset();
    }

    Transcript transcript_{NOW_STAMP};
};

TEST_F(Drill, RunsTwoTestsFromOneUnbrokenSequenceOfDraws) {
    Dialogue dialogue("Ann", 12, NOW, NOW_STAMP);
    // The second test continues the first one's draws. A drill that seeded itself anew for each
    // test would repeat the first twenty problems and fail here.
    dialogue.take_test(ODD_RIGHT, "F").reply("y").take_test(ALL_RIGHT, "A+").reply("n");
    const DrillRun run = run_with(dialogue.script());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, dialogue.console());
    EXPECT_EQ(records(), dialogue.records());
}

TEST_F(Drill, AcceptsCrLfLineEndsAsLineFeeds) {
    // The expected texts keep plain line feeds: a carriage return before the line end must not
    // reach the name, the answers or the output.
    Dialogue dialogue("Bo", 7, NOW, NOW_STAMP);
    dialogue.take_test(ODD_RIGHT, "F").reply("n");
    EXPECT_EQ(run_with(with_crlf(dialogue.script())).output, dialogue.console());
}

TEST_F(Drill, PassesOverEmptyAnswersAndJudgesBlankOnesWrong) {
    ExpectedProblems problems(NOW, 5);
    const ExpectedProblem first = problems.next();
    const ExpectedProblem second = problems.next();
    const ExpectedProblem third = problems.next();
    // The two empty lines are passed over, the line of blanks answers the first problem and "zero"
    // the second, both wrong. After another empty line comes the third answer, so the count is 1
    // out of 3.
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
    // The input stops after the bound, so the drill shows one problem and ends. That problem
    // depends on the seed and the bound alone.
    const DrillRun run = run_with(std::string("Di\n") + GetParam().lines);
    transcript_.opening().test_start().problem(1, ExpectedProblems(NOW, GetParam().bound).next()).end_of_input();
    EXPECT_EQ(run.output, transcript_.text());
}

// The sign is dropped and the result held between 2 and 3162. Lines without an integer are passed
// over, and text after one is ignored. 4294967311 is 2 to the 32nd plus 15 and wraps to 15. The
// least 32-bit integer has no positive counterpart and ends at 2.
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

// The last value is written as a difference because 2147483648 on its own does not fit an int.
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
    // The right answer makes the drill print the name back, which shows how it was stored.
    const DrillRun run = run_with(GetParam().typed + "\n4\n" + first.answer + "\n");
    transcript_.opening()
        .test_start()
        .problem(1, first)
        .right(GetParam().stored, 1, 1)
        .problem(2, problems.next())
        .end_of_input();
    EXPECT_EQ(run.output, transcript_.text());
}

// Of 300 characters the first 255 are kept. The other 45 must be thrown away with their line, or
// they would be read as the bound. The percent signs show that a name is never used as a printf
// format.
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
    // A reply that starts another test leads to one more problem, where the input ends. Any other
    // reply ends the drill at once, without the line feed that marks the end of input.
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

// The last prompt is what the console must show just before the closing line feed.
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
    // With a shorter output the subtraction below would wrap round and substr would throw.
    ASSERT_GE(run.output.size(), ending.size());
    EXPECT_EQ(run.output.substr(run.output.size() - ending.size()), ending);
    EXPECT_FALSE(std::filesystem::exists("records.txt"));
}

// A Ctrl-Z line counts as the end of input, so the 9 after it is never taken as the bound. In the
// last case 1 answers the first problem, and the input runs out at the second after the empty
// lines.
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
    // The block is appended before the prompt is shown, so input that ends there loses nothing.
    dialogue.take_test(ALL_RIGHT, "A+").end_of_input();
    EXPECT_EQ(run_with(dialogue.script()).output, dialogue.console());
    EXPECT_EQ(records(), dialogue.records());
}

TEST_F(Drill, GoesOnWhenTheRecordsFileCannotBeWritten) {
    // A directory of that name makes opening the file fail, whatever rights the test runs with.
    // Both tests must still run to their end with the usual console text.
    std::filesystem::create_directory("records.txt");
    Dialogue dialogue("Hal", 8, NOW, NOW_STAMP);
    dialogue.take_test(ODD_RIGHT, "F").reply("y").take_test(ALL_RIGHT, "A+").reply("n");
    EXPECT_EQ(run_with(dialogue.script()).output, dialogue.console());
    EXPECT_TRUE(std::filesystem::is_empty("records.txt"));
}

// A console that no longer takes output must not keep the drill reading.
TEST_F(Drill, EndsWhenTheConsoleStopsTakingOutput) {
    // Every write to this device fails as on a full disk.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    // Unbuffered, so that the first write fails at once and not when a buffer fills.
    std::setvbuf(full, nullptr, _IONBF, 0);
    std::string endless = "Ida\n5\n";
    for (int i = 0; i < 100000; ++i) {
        endless += "1\ny\n";
    }
    const TemporaryStream input(endless);
    // Without buffering the stream position tells how much the drill has consumed. The check for 0
    // below then means that not even the name was read.
    std::setvbuf(input.get(), nullptr, _IONBF, 0);
    EXPECT_EQ(run_drill({input.get(), full, stderr}, {[] { return NOW; }, [] { return std::int64_t{0}; }},
                        system_disk(), DrillSettings{}),
              0);
    EXPECT_EQ(std::ftell(input.get()), 0);
    std::fclose(full);
}

// A problem as the console showed it: for a division, the dividend and the
// divisor, whose quotient is the other factor.
struct Asked {
    int number;
    std::int32_t left;
    char operation;
    std::int32_t right;

    // For 56 / 7 the factors are 7 and 8: the divisor comes first and the quotient second.
    std::int32_t first_factor() const { return operation == '*' ? left : right; }
    std::int32_t second_factor() const { return operation == '*' ? right : left / right; }
};

std::vector<Asked> problems_asked(const std::string& console) {
    // Compiled once, as building a regex is slow. The optional blank lets one-digit numbers match,
    // and stoi skips it again.
    static const std::regex line(R"(( ?\d+)\.   +(-?\d+) ([*/]) +(-?\d+) = )");
    std::vector<Asked> asked;
    for (auto it = std::sregex_iterator(console.begin(), console.end(), line); it != std::sregex_iterator(); ++it) {
        asked.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), (*it)[3].str()[0], std::stoi((*it)[4])});
    }
    return asked;
}

// One way to change the settings, with a test that every problem drawn must pass. The change is a
// function because a case may need to set several fields together.
struct SettingsCase {
    const char* what;
    std::function<void(DrillSettings&)> set;
    std::string typed_bound;  // the bound line typed, if the bound is asked for
    std::function<bool(const Asked&)> allowed;
    std::string range;  // the range line of the block
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.what; }

class DrillUnderSettings : public Drill, public ::testing::WithParamInterface<SettingsCase> {};

std::int32_t magnitude(std::int32_t value) { return value < 0 ? -value : value; }

// Every problem of two tests is one the settings ask for, each test has as
// many problems as set, the block says what was set, and the same seed
// gives the same tests.
TEST_P(DrillUnderSettings, DrawsOnlyWhatIsSetAndRecordsIt) {
    DrillSettings settings;
    // Set before the case makes its changes, so that a case can choose its own number, as
    // one_problem does.
    settings.problems = 12;
    GetParam().set(settings);
    std::string script = "Kim\n" + GetParam().typed_bound;
    for (int test = 0; test < 2; ++test) {
        // Each problem is answered with 1, right or wrong, since only the questions matter here.
        // The first test is followed by y and the second by n.
        script += repeated("1\n", static_cast<std::size_t>(settings.problems)) + (test == 0 ? "y\n" : "n\n");
    }
    const DrillRun run = run_with(script, settings);
    EXPECT_EQ(run.status, 0);
    const std::vector<Asked> asked = problems_asked(run.output);
    ASSERT_EQ(asked.size(), 2U * static_cast<std::size_t>(settings.problems)) << run.output;
    for (std::size_t i = 0; i < asked.size(); ++i) {
        // Numbering starts again with each test: of two tests of 12, the problem at index 12 is
        // number 1 again.
        EXPECT_EQ(asked[i].number, static_cast<int>(i) % settings.problems + 1);
        EXPECT_TRUE(GetParam().allowed(asked[i]))
            << asked[i].left << " " << asked[i].operation << " " << asked[i].right;
        // A zero factor would make a division without a single answer, and the range checks alone
        // would let it through.
        EXPECT_NE(asked[i].first_factor(), 0);
        EXPECT_NE(asked[i].second_factor(), 0);
    }
    const std::string description = std::to_string(settings.problems) + " problems, multiply integers\n";
    EXPECT_NE(records().find(description + GetParam().range + "\nResults: "), std::string::npos) << records();
    EXPECT_NE(run.output.find("Test description: " + description + GetParam().range + "\n"), std::string::npos);
    std::filesystem::remove("records.txt");
    // The same script and settings must give the same output although the first run has left its
    // answers file behind.
    EXPECT_EQ(run_with(script, settings).output, run.output);
}

// Tests the signed factors, so for a division the quotient is checked and not the dividend, which
// may be far larger than the bound.
bool within(const Asked& asked, std::int32_t low, std::int32_t high) {
    for (const std::int32_t factor : {asked.first_factor(), asked.second_factor()}) {
        if (factor < low || factor > high) {
            return false;
        }
    }
    return true;
}

INSTANTIATE_TEST_SUITE_P(
    Each, DrillUnderSettings,
    ::testing::Values(SettingsCase{"multiply_only", [](DrillSettings& s) { s.operations = Operations::multiply; },
                                   "6\n", [](const Asked& a) { return a.operation == '*' && within(a, -6, 6); },
                                   "Factor range [-6,6]"},
                      SettingsCase{"divide_only", [](DrillSettings& s) { s.operations = Operations::divide; }, "6\n",
                                   [](const Asked& a) { return a.operation == '/' && within(a, -6, 6); },
                                   "Factor range [-6,6]"},
                      SettingsCase{"positive_factors", [](DrillSettings& s) { s.positive_factors = true; }, "9\n",
                                   [](const Asked& a) { return within(a, 1, 9) && a.left > 0; }, "Factor range [1,9]"},
                      SettingsCase{"sevens",
                                   [](DrillSettings& s) {
                                       // The flag turns the choice of tables on, and the index is
                                       // the table's own number. Either factor may be the seven,
                                       // with either sign, while the other still ranges up to the
                                       // bound.
                                       s.has_tables = true;
                                       s.tables[7] = true;
                                   },
                                   "12\n",
                                   [](const Asked& a) {
                                       return within(a, -12, 12) &&
                                              (magnitude(a.first_factor()) == 7 || magnitude(a.second_factor()) == 7);
                                   },
                                   "Factor range [-12,12]"},
                      SettingsCase{"positive_tables_two_to_four_divided",
                                   [](DrillSettings& s) {
                                       // Three settings at once: the tables limit one factor, the
                                       // positive range excludes minus signs and the operation
                                       // allows divisions alone. The range line shows the last two
                                       // of the bound's effects only as [1,10]; it does not name
                                       // the tables.
                                       s.has_tables = true;
                                       s.tables[2] = s.tables[3] = s.tables[4] = true;
                                       s.positive_factors = true;
                                       s.operations = Operations::divide;
                                   },
                                   "10\n",
                                   [](const Asked& a) {
                                       return a.operation == '/' && within(a, 1, 10) &&
                                              (a.first_factor() <= 4 || a.second_factor() <= 4) &&
                                              (a.first_factor() >= 2 || a.second_factor() >= 2);
                                   },
                                   "Factor range [1,10]"},
                      SettingsCase{"bound_set", [](DrillSettings& s) { s.bound = 3; }, "",
                                   [](const Asked& a) { return within(a, -3, 3); }, "Factor range [-3,3]"},
                      SettingsCase{"bound_raised_to_the_least", [](DrillSettings& s) { s.min_bound = 8; }, "2\n",
                                   [](const Asked& a) { return within(a, -8, 8); }, "Factor range [-8,8]"},
                      SettingsCase{"bound_lowered_to_the_greatest", [](DrillSettings& s) { s.max_bound = 4; }, "100\n",
                                   [](const Asked& a) { return within(a, -4, 4); }, "Factor range [-4,4]"},
                      SettingsCase{"one_problem", [](DrillSettings& s) { s.problems = 1; }, "5\n",
                                   [](const Asked& a) { return within(a, -5, 5); }, "Factor range [-5,5]"}),
    [](const auto& info) { return std::string(info.param.what); });

// The texts the settings add, and none where the settings change nothing.
TEST_F(Drill, SaysTheBoundSetOrChangedAndOnlyThen) {
    DrillSettings set;
    // With a bound set the drill must not ask for one, so only the name is typed. The notice
    // follows the name prompt directly, where the question would stand.
    set.bound = 3;
    const std::string bound_set = run_with("Kim\n", set).output;
    EXPECT_NE(bound_set.find("What is your name? The factor bound is set to 3.\nStarting time:  "), std::string::npos)
        << bound_set;
    EXPECT_EQ(bound_set.find("How big"), std::string::npos);

    DrillSettings least;
    // The typed 2 lies within the drill's own limits but below this setting, so it is raised to 8
    // and the child is told.
    least.min_bound = 8;
    EXPECT_NE(run_with("Kim\n2\n", least)
                  .output.find("factors to be? The factor bound must be at least 8, so it is 8.\nStarting time:  "),
              std::string::npos);
    DrillSettings greatest;
    greatest.max_bound = 4;
    EXPECT_NE(run_with("Kim\n100\n", greatest).output.find("The factor bound can be at most 4, so it is 4.\n"),
              std::string::npos);
    // Within the limits, or changed by the drill's own limits, nothing is said.
    EXPECT_EQ(run_with("Kim\n9\n", least).output.find("The factor bound"), std::string::npos);
    // 1 is raised to 2 by the drill itself, and that change is made silently.
    EXPECT_EQ(run_with("Kim\n1\n").output.find("The factor bound"), std::string::npos);
}

// The records go where they are set to.
TEST_F(Drill, AppendsToTheRecordsFileSet) {
    // The folder is made beforehand. The path is copied into a fixed array of the settings, so it
    // has to fit there with its final null.
    std::filesystem::create_directory("shared");
    DrillSettings settings;
    std::strcpy(settings.records_path, "shared/class.txt");
    Dialogue dialogue("Hal", 8, NOW, NOW_STAMP);
    dialogue.take_test(ODD_RIGHT, "F").reply("n");
    EXPECT_EQ(run_with(dialogue.script(), settings).output, dialogue.console());
    EXPECT_EQ(contents_of("shared/class.txt"), dialogue.records());
    EXPECT_FALSE(std::filesystem::exists("records.txt"));
}

// The question as the answers file has it: the numbers of the prompt with
// single blanks.
std::string question_of(const ExpectedProblem& problem) {
    std::string question;
    // The last three characters, the blank, equals sign and blank, are left off. Leading blanks
    // are dropped and a run of them becomes one, so "  7 *  9 = " gives "7 * 9".
    for (const char c : problem.prompt.substr(0, problem.prompt.size() - 3)) {
        if (c != ' ' || (!question.empty() && question.back() != ' ')) {
            question += c;
        }
    }
    return question;
}

// Every answer of a finished test is kept, with what was typed and how
// long it took; the console and the records are as they always were.
TEST_F(Drill, KeepsEveryAnswerOfAFinishedTestBesideTheRecords) {
    Dialogue dialogue("Ann", 12, NOW, NOW_STAMP);
    // A second generator with the same seed and bound runs beside the dialogue's own, so that the
    // expected lines can be written before take_test draws.
    ExpectedProblems problems(NOW, 12);
    std::string expected;
    std::vector<bool> pattern;
    for (int number = 1; number <= 20; ++number) {
        const ExpectedProblem problem = problems.next();
        // Every third answer is wrong, six in all. The 14 right ones give 70 percent, a C, and a
        // score of 980 with the clock held still.
        const bool right = number % 3 != 0;
        pattern.push_back(right);
        const std::string given = right ? problem.answer : problem.answer + "1";
        // The clock moves 1.25 seconds between showing a problem and taking its answer. In tenths
        // that is 1.3, with the half rounded up.
        expected += "Ann\tMon Mar 04 09:05:07 2024\t" + std::to_string(number) + "\t" + question_of(problem) + "\t" +
                    problem.answer + "\t" + given + "\t" + (right ? "right" : "wrong") + "\t1.3\n";
    }
    dialogue.take_test(pattern, "C").reply("n");
    const DrillRun run = run_with(dialogue.script(), {}, stepping_clock);
    // The test took 41 steps of the clock, from its start to its end.
    const auto timed = [](std::string text) {
        // 41 steps of 1.25 seconds are 51.25, shown as 51. The score is divided by the whole
        // seconds: 980 / 51 gives 19. The console says "score is" and the records say "rating:",
        // so a text that lacks one of these is left as it is.
        for (const auto& [held, stepped] :
             {std::pair<std::string, std::string>{"time:   0 seconds", "time:   51 seconds"},
              {"score is 980", "score is 19"},
              {"rating: 980", "rating: 19"}}) {
            if (const std::size_t at = text.find(held); at != std::string::npos) {
                text.replace(at, held.size(), stepped);
            }
        }
        return text;
    };
    EXPECT_EQ(run.output, timed(dialogue.console()));
    EXPECT_EQ(records(), timed(dialogue.records()));
    EXPECT_EQ(contents_of("answers.txt"), expected);
}

// The time of day set back half an hour during a test: the stamps show the
// clock as it was, and the time taken is the time that passed, so that no
// score is won by setting the clock.
CalendarTime clock_set_back_after_the_start() {
    // The count outlives the run, so only one run can use this clock.
    static int readings = 0;
    // Read for the seed, then at the start of the test.
    return ++readings <= 2 ? NOW : NOW - 1801;
}

TEST_F(Drill, TimesATestWhoseClockIsSetBackByTheTimeThatPassed) {
    Dialogue dialogue("Ann", 12, NOW, NOW_STAMP);
    dialogue.take_test(ALL_RIGHT, "A+").reply("n");
    const TemporaryStream input(dialogue.script());
    const TemporaryStream output;
    run_drill({input.get(), output.get(), stderr}, {clock_set_back_after_the_start, stepping_clock}, system_disk(),
              DrillSettings{});
    // 1801 seconds before 09:05:07 is 08:35:06, so the test seems to end before it starts. The
    // elapsed time comes from the monotonic clock instead and stays at 51 seconds.
    EXPECT_NE(records().find("Ending time:    Mon Mar 04 08:35:06 2024\n"
                             "Starting time:  Mon Mar 04 09:05:07 2024\n"
                             "Elapsed time:   51 seconds.\n"),
              std::string::npos)
        << records();
    // 20 right at 100 percent make 2000, and 2000 / 51 gives 39.
    EXPECT_NE(records().find("Time/performance rating: 39\n"), std::string::npos) << records();
}

TEST_F(Drill, KeepsAnAnswerWithoutAnIntegerAsNoneAndEscapesTheName) {
    ExpectedProblems problems(NOW, 5);
    // The name holds a tab, a backslash and a carriage return. Written raw, the tab would add a
    // field to each line; the escapes keep the fields apart and can be undone.
    run_with("a\tb\\c\rd\n5\nnone\n" + repeated("0\n", 19) + "n\n");
    const std::string answers = contents_of("answers.txt");
    const ExpectedProblem first = problems.next();
    // The field for what was typed stays empty, as "none" holds no integer, and the answer counts
    // as wrong. The clock stands still, hence 0.0.
    EXPECT_EQ(answers.substr(0, answers.find('\n') + 1), "a\\tb\\\\c\\rd\tMon Mar 04 09:05:07 2024\t1\t" +
                                                             question_of(first) + "\t" + first.answer +
                                                             "\t\twrong\t0.0\n");
    EXPECT_EQ(std::count(answers.begin(), answers.end(), '\n'), 20);
}

TEST_F(Drill, KeepsNoAnswerOfATestLeftUnfinished) {
    // The answers are held back until the test is finished, so input that ends after two of them
    // leaves neither file.
    run_with("Ann\n5\n1\n2\n");
    EXPECT_FALSE(std::filesystem::exists("answers.txt"));
    EXPECT_FALSE(std::filesystem::exists("records.txt"));
}

TEST_F(Drill, KeepsTheAnswersWhereTheyAreSetOrNone) {
    std::filesystem::create_directory("shared");
    DrillSettings elsewhere;
    std::strcpy(elsewhere.records_path, "shared/class.txt");
    std::strcpy(elsewhere.answers_path, "shared/answers.txt");
    const std::string script = "Ann\n5\n" + repeated("1\n", 20) + "n\n";
    run_with(script, elsewhere);
    const std::string kept = contents_of("shared/answers.txt");
    EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 20);
    DrillSettings none;
    // An empty path turns the keeping of answers off, and the records still go to their usual
    // file. The first run wrote to the shared folder alone, so finding no answers.txt here covers
    // both runs.
    none.answers_path[0] = '\0';
    run_with(script, none);
    EXPECT_FALSE(std::filesystem::exists("answers.txt"));
    EXPECT_TRUE(std::filesystem::exists("records.txt"));
}

// Answers that could not be kept are named on standard error; the records
// and the console are as they would be.
TEST_F(Drill, SaysOnStandardErrorWhenTheAnswersCannotBeKept) {
    // As with the records, a directory in the file's place makes the write fail.
    std::filesystem::create_directory("answers.txt");
    Dialogue dialogue("Hal", 8, NOW, NOW_STAMP);
    dialogue.take_test(ODD_RIGHT, "F").reply("n");
    std::string errors;
    const DrillRun run = run_with(
        dialogue.script(), {}, [] { return std::int64_t{0}; }, &errors);
    EXPECT_EQ(run.output, dialogue.console());
    EXPECT_EQ(records(), dialogue.records());
    // The whole stream is compared, so one message for the test is expected and not one for each
    // of its twenty answers.
    EXPECT_EQ(errors, "quorvil: answers.txt: Is a directory; the answers of this test were not recorded\n");
}

// Ann kept missing the sevens, on this computer or another one sharing the
// folder: what answers.txt holds of her.
std::string sevens_missed() {
    std::string lines;
    for (int round = 0; round < 2; ++round) {
        for (int factor = 2; factor <= 9; ++factor) {
            // The second round spells the name with other letters and a blank at the end. Both
            // spellings must count as the same student.
            const std::string name = round == 0 ? "Ann" : "ANN ";
            const std::string product = std::to_string(7 * factor);
            // Each factor from 2 to 9 is missed as a product and as a quotient: for 8 the lines
            // are 7 * 8 and 56 / 7. Two rounds give 32 lines.
            lines += name + "\tMon Mar 04 08:00:00 2024\t1\t7 * " + std::to_string(factor) + "\t" + product +
                     "\t0\twrong\t2.0\n";
            lines += name + "\tMon Mar 04 08:00:00 2024\t2\t" + product + " / 7\t" + std::to_string(factor) +
                     "\t0\twrong\t2.0\n";
        }
    }
    return lines;
}

bool is_a_seven(const Asked& asked) {
    const std::int32_t first = magnitude(asked.first_factor());
    const std::int32_t second = magnitude(asked.second_factor());
    // A product counts in either order, but a quotient only when divided by 7. 56 / 7 is one of
    // the facts missed, and 56 / 8 is a different fact.
    const bool sevens = asked.operation == '*' ? first == 7 || second == 7 : first == 7;
    return sevens && first >= 2 && second >= 2 && first <= 9 && second <= 9;
}

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// A result is never 0, as no factor is, so all twenty answers are wrong.
const std::string ONE_TEST_OF_ANN = "Ann\n9\n" + repeated("0\n", 20) + "n\n";

// With review = 50, half of the test reviews the facts missed, in forms and
// signs drawn, each marked in the answers; the same answers and seed give the
// same test.
TEST_F(Drill, ReviewsTheFactsAStudentKeepsMissing) {
    DrillSettings settings;
    settings.review_percent = 50;
    write_file("answers.txt", sevens_missed());
    const DrillRun run = run_with(ONE_TEST_OF_ANN, settings);
    const std::vector<Asked> asked = problems_asked(run.output);
    ASSERT_EQ(asked.size(), 20U);
    // Ten come from review, and the ordinary draws may happen to hold more sevens, so the count
    // has no upper limit here. The marks counted below must be exactly ten.
    EXPECT_GE(std::count_if(asked.begin(), asked.end(), is_a_seven), 10);
    // The drill appends to the file, so the lines put there beforehand are cut off first.
    const std::string answers = contents_of("answers.txt").substr(sevens_missed().size());
    EXPECT_EQ(count_of(answers, "\treview\n"), 10U) << answers;
    static const std::regex review_line(R"(\t(-?\d+) ([*/]) (-?\d+)\t[^\n]*\treview\n)");
    std::set<std::pair<int, int>> forms;
    for (auto it = std::sregex_iterator(answers.begin(), answers.end(), review_line); it != std::sregex_iterator();
         ++it) {
        const Asked reviewed{0, std::stoi((*it)[1]), (*it)[2].str()[0], std::stoi((*it)[3])};
        EXPECT_TRUE(is_a_seven(reviewed)) << (*it)[0];
        // Sorts each reviewed problem by the signs of its factors and by whether the seven comes
        // first. More than one kind shows that the forms are not fixed.
        forms.insert({reviewed.first_factor() < 0               ? -1
                      : magnitude(reviewed.first_factor()) == 7 ? 7
                                                                : 1,
                      reviewed.second_factor() < 0 ? -1 : 1});
    }
    EXPECT_GT(forms.size(), 1U) << "signs and orders are drawn";
    // The run has added its own wrong answers, which would change what is reviewed, so the file is
    // put back before the comparison.
    write_file("answers.txt", sevens_missed());
    EXPECT_EQ(run_with(ONE_TEST_OF_ANN, settings).output, run.output);
}

// Answered right within the limit three times, the facts leave the list:
// the test is then the one drawn without review.
TEST_F(Drill, ForgivesTheFactsOnceAnsweredRightThreeTimes) {
    const DrillRun plain = run_with(ONE_TEST_OF_ANN);
    std::string forgiven = sevens_missed();
    for (int round = 0; round < 3; ++round) {
        for (int factor = 2; factor <= 9; ++factor) {
            const std::string product = std::to_string(7 * factor);
            // The order is turned round here and both signs are changed below, yet they must count
            // for the same facts as 7 * 8 and 56 / 7. The times 2.9 and 3.0 show that the usual
            // limit still accepts three seconds.
            forgiven += "Ann\tMon Mar 04 08:30:00 2024\t1\t" + std::to_string(factor) + " * 7\t" + product + "\t" +
                        product + "\tright\t2.9\n";
            forgiven += "Ann\tMon Mar 04 08:30:00 2024\t2\t-" + product + " / -7\t" + std::to_string(factor) + "\t" +
                        std::to_string(factor) + "\tright\t3.0\n";
        }
    }
    DrillSettings settings;
    settings.review_percent = 50;
    write_file("answers.txt", forgiven);
    EXPECT_EQ(run_with(ONE_TEST_OF_ANN, settings).output, plain.output);
    EXPECT_EQ(count_of(contents_of("answers.txt"), "review"), 0U);
    // Slower than a limit set lower, they are still to review.
    settings.fluent_tenths = 25;
    write_file("answers.txt", forgiven);
    EXPECT_NE(run_with(ONE_TEST_OF_ANN, settings).output, plain.output);
}

// The answers file's lines from `first` on: of each, its fact, and whether it
// was answered wrong and drawn for review.
struct AnsweredFact {
    Fact fact;
    bool wrong;
    bool reviewed;
};

std::vector<AnsweredFact> answered_facts(const std::string& answers) {
    // The fields are name, stamp, number, question, right answer, typed answer, verdict and
    // seconds, with the review mark only on some lines. Names cannot break the pattern, since
    // their tabs are written as escapes.
    static const std::regex line(
        R"([^\t\n]*\t[^\t]*\t\d+\t(-?\d+) ([*/]) (-?\d+)\t[^\t]*\t[^\t]*\t(right|wrong)\t[^\t\n]*(\treview)?\n)");
    std::vector<AnsweredFact> facts;
    for (auto it = std::sregex_iterator(answers.begin(), answers.end(), line); it != std::sregex_iterator(); ++it) {
        // fact_of brings the orders and signs of one fact together, so different forms can be
        // compared.
        facts.push_back({fact_of((*it)[2].str()[0], std::stoi((*it)[1]), std::stoi((*it)[3])), (*it)[4] == "wrong",
                         (*it)[5].matched});
    }
    return facts;
}

// Looks at the lines from `from` up to but not including `to`; the member pointer chooses between
// wrong and reviewed ones. A fact that occurs several times is held once.
std::set<std::string> texts_of(const std::vector<AnsweredFact>& facts, std::size_t from, std::size_t to,
                               bool AnsweredFact::*which) {
    std::set<std::string> texts;
    for (std::size_t i = from; i < to && i < facts.size(); ++i) {
        if (facts[i].*which) {
            texts.insert(fact_text(facts[i].fact));
        }
    }
    return texts;
}

// A sitting of three tests: the first misses three facts, and the second
// reviews those, and only those, whether or not the answers are kept.
TEST_F(Drill, ReviewsWhatTheSittingsEarlierTestsMissed) {
    ExpectedProblems problems(NOW, 9);
    std::string script = "Ann\n9\n";
    for (int number = 1; number <= 20; ++number) {
        const std::string answer = problems.next().answer;
        // The third, seventh and twelfth answers are wrong and the others right, so just three
        // facts are left to review. The two tests after this one are answered wrong throughout.
        script += (number == 3 || number == 7 || number == 12 ? "0" : answer) + "\n";
    }
    script += "y\n" + repeated("0\n", 20) + "y\n" + repeated("0\n", 20) + "n\n";
    DrillSettings settings;
    settings.review_percent = 50;
    const DrillRun kept = run_with(script, settings);
    const std::vector<AnsweredFact> facts = answered_facts(contents_of("answers.txt"));
    ASSERT_EQ(facts.size(), 60U);
    const std::set<std::string> missed = texts_of(facts, 0, 20, &AnsweredFact::wrong);
    ASSERT_EQ(missed.size(), 3U);
    EXPECT_TRUE(texts_of(facts, 0, 20, &AnsweredFact::reviewed).empty());
    // Half of the second test is for review but only three facts are due, so no other fact may be
    // marked to fill it up.
    EXPECT_EQ(texts_of(facts, 20, 40, &AnsweredFact::reviewed), missed);
    // Missed again, they come first in the third test, with the second's.
    const std::set<std::string> third = texts_of(facts, 40, 60, &AnsweredFact::reviewed);
    // By now the second test has added enough missed facts to fill all ten places, and the three
    // from the first test must be among them.
    EXPECT_EQ(third.size(), 10U);
    EXPECT_TRUE(std::includes(third.begin(), third.end(), missed.begin(), missed.end()));

    std::filesystem::remove("answers.txt");
    std::strcpy(settings.answers_path, "");
    // With no file to read between the tests, the same output shows that the drill remembers the
    // sitting's answers itself.
    EXPECT_EQ(run_with(script, settings).output, kept.output);
    EXPECT_FALSE(std::filesystem::exists("answers.txt"));
}

std::optional<ClassList> class_list_of(const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the list is complete on disk
    // before it is read.
    std::ofstream("class.txt", std::ios::binary) << text;
    std::string trouble;
    std::optional<ClassList> list = read_class_list(system_disk(), "class.txt", trouble);
    EXPECT_EQ(trouble, "");
    return list;
}

// With a class list, a name is taken only as it names a child there, and
// recorded as the list spells it.
TEST_F(Drill, TakesANameFromTheClassListAndRecordsItsSpelling) {
    // The literal is split after the hex escape, which would otherwise take in the letter a.
    Dialogue dialogue(
        "Zo\xC3\xAB \xC4\x8C"
        "apek",
        9, NOW, NOW_STAMP);
    dialogue.take_test(ODD_RIGHT, "F").reply("n");
    DrillSettings settings;
    settings.class_list = class_list_of(
        "# 4C\nZo\xC3\xAB \xC4\x8C"
        "apek = Zoe\nBen Okafor\n");
    // The script without its first line, so that each run can begin with a different spelling of
    // the name.
    const std::string typed = dialogue.script().substr(dialogue.script().find('\n') + 1);
    // The empty line and the name without its accents are refused. The third line differs in
    // capitals, accented ones included, and in blanks, and is accepted.
    const DrillRun run = run_with(
        "\nZoe Capek\n  ZO\xC3\x8B  \xC4\x8C"
        "APEK \n" +
            typed,
        settings);
    const std::string refused = "That name is not on the class list; type it as your teacher wrote it.\n";
    std::string expected = dialogue.console();
    const std::string prompt = "What is your name? ";
    // Two refusals, each followed by the prompt again, go in right after the first prompt; the
    // rest of the console is unchanged.
    expected.insert(expected.find(prompt) + prompt.size(), refused + prompt + refused + prompt);
    EXPECT_EQ(run.output, expected);
    EXPECT_EQ(records(), dialogue.records());
    // An alias is the child too, and the end of input ends the drill at the
    // name prompt as ever.
    std::filesystem::remove("records.txt");
    EXPECT_EQ(run_with("zoe\n" + typed, settings).output, dialogue.console());
    EXPECT_EQ(records(), dialogue.records());
    // The output is compared from the first prompt on. A refused name at the end of the input
    // leads to one more prompt and the closing line feed.
    EXPECT_EQ(run_with("Nobody\n", settings).output.substr(dialogue.console().find(prompt)),
              prompt + refused + prompt + "\n");
}

// The answers a child typed under any spelling on the list are the child's
// to review.
TEST_F(Drill, ReviewsTheAnswersOfEverySpellingOnTheList) {
    write_file("answers.txt",
               "Ben\tMon Mar 04 09:05:07 2024\t1\t7 * 8\t56\t54\twrong\t1.0\n"
               "Benji\tMon Mar 04 09:05:07 2024\t1\t6 * 9\t54\t53\twrong\t1.0\n");
    DrillSettings settings;
    settings.review_percent = 50;
    // Ben is another spelling of Benjamin Okafor, whereas Benji is a child of his own. So 7 * 8
    // must come up for review and 6 * 9 must not.
    settings.class_list = class_list_of("Benjamin Okafor = Ben\nBenji\n");
    run_with("BENJAMIN okafor\n9\n" + repeated("0\n", 20) + "n\n", settings);
    const std::string answers = contents_of("answers.txt");
    const std::vector<AnsweredFact> facts = answered_facts(answers);
    // The two lines written beforehand and twenty new ones.
    ASSERT_EQ(facts.size(), 22U);
    EXPECT_EQ(texts_of(facts, 2, 22, &AnsweredFact::reviewed), std::set<std::string>{"7 * 8"});
    // The new lines carry the list's spelling, not the capitals that were typed.
    EXPECT_EQ(count_of(answers, "Benjamin Okafor\t"), 20U);
}

// Without review the answers are not read, and a file that cannot be read,
// is torn or holds anything at all changes nothing on the screen.
TEST_F(Drill, ReviewsNothingFromAFileItCannotTrust) {
    const DrillRun plain = run_with(ONE_TEST_OF_ANN);
    const std::string plain_answers = contents_of("answers.txt");
    std::filesystem::remove("answers.txt");
    write_file("answers.txt", sevens_missed());
    EXPECT_EQ(run_with(ONE_TEST_OF_ANN).output, plain.output);
    // Review is off unless it is set. The missed sevens change nothing, and the new answers are
    // appended after them.
    EXPECT_EQ(contents_of("answers.txt"), sevens_missed() + plain_answers);

    DrillSettings settings;
    settings.review_percent = 100;
    // The length is given because the text begins with a null byte, where a plain literal would
    // end. Nine mebibytes of tabs without a line end follow, then a line torn off before the typed
    // answer.
    const std::string torn_and_hostile =
        std::string("\x00\xFE\t\t\t\t\t\t\t\n", 11) + std::string(9 << 20, '\t') + "\n" + sevens_missed().substr(0, 40);
    for (const std::string& text : {std::string(), torn_and_hostile}) {
        write_file("answers.txt", text);
        // With review at 100 percent, a single fact taken from such a file would change the test.
        EXPECT_EQ(run_with(ONE_TEST_OF_ANN, settings).output, plain.output);
    }
    std::filesystem::remove("answers.txt");
    // A directory can be neither read as answers nor appended to, and the test must still run as
    // usual.
    std::filesystem::create_directory("answers.txt");
    std::string errors;
    EXPECT_EQ(run_with(
                  ONE_TEST_OF_ANN, settings, [] { return std::int64_t{0}; }, &errors)
                  .output,
              plain.output);
    // A pipe in its place is never waited on, to read it or to write it.
    std::filesystem::remove("answers.txt");
    // Opening a pipe normally waits for the other end, and nobody opens it here, so a drill that
    // did so would hang this test.
    ASSERT_EQ(mkfifo("answers.txt", 0600), 0);
    EXPECT_EQ(run_with(
                  ONE_TEST_OF_ANN, settings, [] { return std::int64_t{0}; }, &errors)
                  .output,
              plain.output);
    // Each run replaces the collected errors, so this is the message of the run with the pipe
    // alone.
    EXPECT_EQ(errors, "quorvil: answers.txt: not a regular file; the answers of this test were not recorded\n");
}

}  // namespace
