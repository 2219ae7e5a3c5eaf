// The built program as a user, a script and a hostile input meet it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "build_config.h"
#include "dialogue.h"
#include "program_runner.h"
#include "scratch_directory.h"
#include "small_disk.h"

namespace {

// Starts the built program as a process of its own, types a prepared script into it under a held
// clock, and compares the bytes it prints and the files it leaves. A Dialogue is composed first;
// it yields both the script to type and the console and records texts to expect, so the two cannot
// drift apart. Later groups disturb one thing at a time: line ends, the records file, the disk,
// the reader of the output, the pace of typing, the size of the input, and the settings.
struct ClockCase {
    const char* what;
    const char* zone;
    std::int64_t seconds;
    const char* stamp;
};

// Gives GoogleTest the row's name to print in place of the object's bytes. It is found by
// argument-dependent lookup, so it has to share the type's namespace.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.what; }

class Dialogues : public InScratchDirectory, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(Dialogues, GiveTheConsoleTextsAndRecordsBlocksByteForByte) {
    const ClockCase& clock = GetParam();
    // The stamp is what the console and records should show, while the zone goes to the program
    // alone. A wrong conversion of the seconds to local time therefore shows as a difference.
    Dialogue dialogue("Ann", 12, clock.seconds, clock.stamp);
    // Three tests in one session, so what the program carries from one to the next is checked as
    // well. Both "Y" and "yes" must be taken as agreeing to another test, and "n" ends the
    // session.
    dialogue.take_test(ODD_RIGHT, "F").reply("Y").take_test(ALL_RIGHT, "A+").reply("yes");
    dialogue.take_test(ALL_WRONG, "F").reply("n");

    const Outcome outcome = run_program(scripted(dialogue.script(), clock_held_at(clock.seconds, clock.zone)));
    // Asserted first, so that a run that did not finish stops here and is not compared.
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, as_written(dialogue.console()));
    EXPECT_EQ(records(), as_written(dialogue.records()));
}

// In these POSIX zones a positive offset lies west of UTC, so IST-5:30 is ahead of it: 09:05:07
// becomes 14:35:07. Daylight time runs from the second Sunday of March to the first of November,
// so 4 March 2024 is still five hours behind and 3 July four. 2147483648 is 2^31, one past what a
// signed 32-bit count of seconds holds. The last row is midnight UTC on 1 January 2100, still the
// evening before in its zone. The stamps end in a line feed, as those of ctime do.
INSTANTIATE_TEST_SUITE_P(
    Clocks, Dialogues,
    ::testing::Values(ClockCase{"utc", "UTC0", 1709543107, "Mon Mar 04 09:05:07 2024\n"},
                      ClockCase{"daylight_saving", "EST5EDT,M3.2.0,M11.1.0", 1720000000, "Wed Jul 03 05:46:40 2024\n"},
                      ClockCase{"standard_time", "EST5EDT,M3.2.0,M11.1.0", 1709543107, "Mon Mar 04 04:05:07 2024\n"},
                      ClockCase{"half_hour_offset", "IST-5:30", 1709543107, "Mon Mar 04 14:35:07 2024\n"},
                      ClockCase{"first_second_past_2038", "UTC0", 2147483648LL, "Tue Jan 19 03:14:08 2038\n"},
                      ClockCase{"next_century", "EST5EDT,M3.2.0,M11.1.0", 4102444800LL, "Thu Dec 31 19:00:00 2099\n"}),
    [](const auto& info) { return std::string(info.param.what); });

class TypedLineEnds : public InScratchDirectory {};

TEST_F(TypedLineEnds, CrLfEndsALineAsLineFeedDoes) {
    Dialogue dialogue("Ann", 12, NOW, NOW_STAMP);
    dialogue.take_test(ODD_RIGHT, "F").reply("n");
    // Only the script is changed; the expected texts are the same as for plain line feeds. A CR
    // left on a line would spoil the name or an answer and show in the comparison.
    const Outcome outcome = run_program(scripted(with_crlf(dialogue.script()), clock_held_at(NOW, "UTC0")));
    EXPECT_EQ(outcome.output, as_written(dialogue.console()));
    EXPECT_EQ(records(), as_written(dialogue.records()));
}

// Ctrl-Z drops the rest of its line, which then goes on with the next one;
// first on a line it ends the input.
TEST_F(TypedLineEnds, CtrlZDropsTheRestOfItsLineOrEndsTheInput) {
    Dialogue dialogue("Ann", 12, NOW, NOW_STAMP);
    dialogue.take_test(ALL_RIGHT, "A+").end_of_input();
    std::string script = dialogue.script();
    // The first four characters are "Ann" and its line feed. In their place "An" is typed, then
    // Ctrl-Z, whose line loses the rest and its line end, and then "n" on the next line. Together
    // they must read as "Ann" again, so the expected texts stay as they were.
    script.replace(0, 4, "An\x1a typed over\r\nn\r\n");
    // This Ctrl-Z comes first on its line, where the drill asks about another test. The "y" after
    // it must go unread, or a second test would start that the dialogue does not have.
    script += "\x1a\ny\n";
    const Outcome outcome = run_program(scripted(script, clock_held_at(NOW, "UTC0")));
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, as_written(dialogue.console()));
    EXPECT_EQ(records(), as_written(dialogue.records()));
}

class Faults : public InScratchDirectory {
protected:
    // Two tests, the first half right, the second all right.
    Dialogue two_tests() {
        Dialogue dialogue("Flo", 9, NOW, NOW_STAMP);
        dialogue.take_test(ODD_RIGHT, "F").reply("y").take_test(ALL_RIGHT, "A+").reply("n");
        return dialogue;
    }
};

TEST_F(Faults, ARecordsFileThatIsADirectoryLeavesTheDialogueAsItIs) {
    // A directory of that name cannot be opened for writing, even by root, which a file without
    // write permission would not ensure.
    std::filesystem::create_directory("records.txt");
    const Dialogue dialogue = two_tests();
    const Outcome outcome = run_program(scripted(dialogue.script(), clock_held_at(NOW, "UTC0")));
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, as_written(dialogue.console()));
    // Nothing may be left inside the directory in place of the file, either.
    EXPECT_TRUE(std::filesystem::is_empty("records.txt"));
}

TEST_F(Faults, AFullDiskLeavesTheDialogueAsItIs) {
    // Linux's /dev/full can be opened but fails writes with "No space left on device". The failure
    // therefore comes at a later step than with the directory above, and it needs no root.
    std::filesystem::create_symlink("/dev/full", "records.txt");
    const Dialogue dialogue = two_tests();
    const Outcome outcome = run_program(scripted(dialogue.script(), clock_held_at(NOW, "UTC0")));
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, as_written(dialogue.console()));
}

// A good test, three while the disk is full, and one more once there is
// room: a test the drill said was not recorded left nothing in the files,
// and every other is there whole, lines and all.
TEST_F(Faults, AFullDiskKeepsNoPartOfATestNotRecordedToSpoilTheNext) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "mounting a small disk takes root";
    }
    // Unlike /dev/full, a small real disk takes part of a write before it fails, which is the case
    // that can leave half a test behind.
    SmallDisk disk("16k");
    ASSERT_TRUE(disk.mounted());
    std::string records_expected;
    std::map<std::string, int> answers_expected;
    // Runs a session of one test on the small disk and returns what it wrote to standard error.
    // The expected contents grow by what the drill did not disown, so the files are later checked
    // against the drill's own word. Each call uses a different name, by which the answers are
    // counted at the end.
    const auto take_test = [&](const std::string& name) {
        Dialogue dialogue(name, 9, NOW, NOW_STAMP);
        dialogue.take_test(ODD_RIGHT, "F").reply("n");
        Launch launch = scripted(dialogue.script(), clock_held_at(NOW, "UTC0"));
        launch.directory = "disk";
        // The path is made absolute because the program starts in another directory. It also keeps
        // the messages off the full disk, where they would be lost.
        launch.errors_to = std::filesystem::absolute("errors");
        const Outcome outcome = run_program(launch);
        EXPECT_EQ(outcome.output, as_written(dialogue.console()));
        const std::string errors = contents_of("errors");
        if (errors.find(as_written("records.txt: No space left on device; this test was not recorded\n")) ==
            std::string::npos) {
            records_expected += as_written(dialogue.records());
        }
        // Judged apart from the records, since one file may still have room when the other has
        // none. A test that was kept has 20 answer lines, one for each problem.
        if (errors.find(as_written("answers.txt: No space left on device; the answers of this test were not "
                                   "recorded\n")) == std::string::npos) {
            answers_expected[name] = 20;
        }
        // These words would mean the drill could not take back a half-written test, which must not
        // happen here.
        EXPECT_EQ(errors.find("may hold part"), std::string::npos) << errors;
        return errors;
    };
    // This run must come before the disk is filled: it creates both files, so that the later tests
    // append to files with blocks of their own.
    EXPECT_EQ(take_test("Good"), "");
    SmallDisk::fill();
    // Appends fill what blocks the files have, then fail within a line.
    int told = 0;
    for (const std::string name : {"T1", "T2", "T3"}) {
        // Counts the runs that reported anything. A short append may still fit into the last block
        // of a file, so no single run is required to fail, but at least one of the three must, or
        // a full disk was not tried at all.
        told += take_test(name).empty() ? 0 : 1;
    }
    EXPECT_GT(told, 0);
    SmallDisk::free_space();
    // Written right after the failed tests, so that a piece left by one of them would run into
    // this test's first line.
    EXPECT_EQ(take_test("After"), "");

    EXPECT_EQ(contents_of("disk/records.txt"), records_expected);
    std::map<std::string, int> answers_seen;
    std::istringstream answers(contents_of("disk/answers.txt"));
    for (std::string line; std::getline(answers, line);) {
        // Seven tabs part eight fields. A line cut short has fewer, and two lines run together
        // have more.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 7) << line;
        // The first field is the student's name. A test that was not recorded must be missing here
        // as it is from the expected map, not present with fewer lines.
        ++answers_seen[line.substr(0, line.find('\t'))];
    }
    EXPECT_EQ(answers_seen, answers_expected);
}

// Waits, up to a limit, until the records file holds exactly `text`.
bool records_become(const std::string& text) {
    // The steady clock is used because it does not jump when the system time is set.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        // The whole text is compared, so a block still being written does not count as there.
        if (contents_of("records.txt") == text) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Reports the timeout instead of failing the test here, so the caller can go on and let the
    // program end.
    return false;
}

TEST_F(Faults, ARecordsFileDeletedBetweenTestsIsMadeAgain) {
    Dialogue first("Gil", 4, NOW, NOW_STAMP);
    first.take_test(ALL_RIGHT, "A+");
    Dialogue both("Gil", 4, NOW, NOW_STAMP);
    both.take_test(ALL_RIGHT, "A+").reply("y").take_test(ODD_RIGHT, "F").reply("n");
    // Both dialogues begin alike, so cutting the shorter one's length off the longer leaves
    // exactly the second test's block, and on the next line what is typed after the first test.
    // Their names, bounds and first tests must therefore stay the same.
    const std::string second_block = both.records().substr(first.records().size());
    const std::string rest_of_script = both.script().substr(first.script().size());

    bool first_block_seen = false;
    Launch launch;
    launch.environment = clock_held_at(NOW, "UTC0");
    // The input goes in two steps, each with an optional action that runs before its text is
    // typed. The second step waits until the first block is in the file and then deletes it.
    // Without the wait, the file could be removed before the drill had written it, and both blocks
    // would end up in the new one.
    launch.input = {{nullptr, first.script()},
                    {[&] {
                         first_block_seen = records_become(as_written(first.records()));
                         std::filesystem::remove("records.txt");
                     },
                     rest_of_script}};
    const Outcome outcome = run_program(launch);
    EXPECT_TRUE(first_block_seen);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, as_written(both.console()));
    // The new file holds the second block alone. A program that kept the first file open would
    // have written into the deleted one, and no records.txt would be found.
    EXPECT_EQ(records(), as_written(second_block));
}

struct ReaderGoneCase {
    const char* what;
    bool ignore_broken_pipe;
    int signal;  // the signal that ends the program, or 0 for an exit
};

void PrintTo(const ReaderGoneCase& c, std::ostream* os) { *os << c.what; }

class OutputReaderGone : public InScratchDirectory, public ::testing::WithParamInterface<ReaderGoneCase> {};

// Endless tests are typed; the program must stop once nobody reads it.
TEST_P(OutputReaderGone, EndsTheProgram) {
    // The "y" lines have no end, so the input cannot stop the program; the closed output has to.
    // The time limit turns a program that runs on into a failure.
    Launch launch;
    launch.input = {{nullptr, "Ida\n5\n"}};
    launch.endless = "y\n";
    launch.output_closed = true;
    launch.ignore_broken_pipe = GetParam().ignore_broken_pipe;
    launch.time_limit = std::chrono::seconds(30);
    const Outcome outcome = run_program(launch);
    ASSERT_TRUE(outcome.finished);
    // Under the default handling the first write to the closed pipe kills the process with
    // SIGPIPE. Where the signal is ignored, the write fails instead, and the program has to notice
    // that and exit by itself. The exit status is looked at only then, as a killed process has
    // none.
    EXPECT_EQ(outcome.signal, GetParam().signal);
    if (GetParam().signal == 0) {
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.status, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(BrokenPipe, OutputReaderGone,
                         ::testing::Values(ReaderGoneCase{"signalled", false, SIGPIPE},
                                           ReaderGoneCase{"ignored", true, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

class PromptsThroughAPipe : public InScratchDirectory {
protected:
    // Types each line of the dialogue only once the prompt it answers has
    // come, each within a time limit, and then checks every byte.
    void converse(PipedProgram& drill, const Dialogue& dialogue) {
        // The endings the drill's prompts can have. The blank belongs to them: it shows that the
        // prompt has come to its end and not just as far as the sign.
        const std::vector<std::string> prompt_ends = {"? ", "= ", ") "};
        std::string output;
        const std::string& script = dialogue.script();
        for (std::size_t start = 0; start < script.size();) {
            // One past the line feed, so the piece typed includes it. The script must end in a
            // line feed, or find would return npos, and adding 1 would wrap to 0.
            const std::size_t end = script.find('\n', start) + 1;
            output += drill.read_until(prompt_ends, std::chrono::seconds(10));
            // The output is checked again here, because the reading may also have stopped at its
            // time limit. The size is compared first, since the subtraction would wrap on an
            // output shorter than the ending. A failed ASSERT leaves this function only, not the
            // test that called it.
            ASSERT_TRUE(std::any_of(prompt_ends.begin(), prompt_ends.end(),
                                    [&](const std::string& e) {
                                        return output.size() >= e.size() &&
                                               output.compare(output.size() - e.size(), e.size(), e) == 0;
                                    }))
                << "no prompt came for " << script.substr(start, end - start) << " after:\n"
                << output;
            drill.type(script.substr(start, end - start));
            start = end;
        }
        // No prompt follows the last reply, so the remainder is read by its length: what the
        // dialogue expects in all, less what has already come.
        output += drill.read_output(as_written(dialogue.console()).size() - output.size());
        EXPECT_EQ(drill.finish(), 0);
        EXPECT_EQ(output, as_written(dialogue.console()));
    }
};

// A program that drives the drill through pipes sees each prompt before the
// drill waits for its reply, as a student at a terminal does.
TEST_F(PromptsThroughAPipe, EachPromptComesBeforeTheDrillWaits) {
    Dialogue dialogue("Jo", 9, NOW, NOW_STAMP);
    dialogue.take_test(ODD_RIGHT, "F").reply("y").take_test(ALL_RIGHT, "A+").reply("n");
    PipedProgram drill(clock_held_at(NOW, "UTC0"));
    converse(drill, dialogue);
}

// `quorvil | tee session.log` shows the prompts as they come, and logs them.
TEST_F(PromptsThroughAPipe, ComeThroughTee) {
    Dialogue dialogue("Jo", 9, NOW, NOW_STAMP);
    dialogue.take_test(ALL_WRONG, "F").reply("n");
    // The shell takes the closing "sh" as $0, and the words after it, the program's command,
    // become "$@". The status of a pipeline is that of its last command, so what converse checks
    // at the end here is tee's.
    PipedProgram drill(clock_held_at(NOW, "UTC0"), {"sh", "-c", "\"$@\" | tee session.log", "sh"});
    converse(drill, dialogue);
    EXPECT_EQ(contents_of("session.log"), as_written(dialogue.console()));
}

constexpr std::size_t MEBIBYTE = 1024 * 1024;

// The seed is constant, and the standard fixes the sequence mt19937 gives, so a failure comes back
// on the next run with the same bytes.
std::string random_bytes(std::size_t count) {
    std::mt19937 generator(20261218);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}

struct HostileCase {
    const char* what;
    // A plain function pointer, to which the lambdas below convert because they capture nothing.
    // Held as strings, the three longest inputs alone would take 192 MiB before the first test
    // ran.
    std::string (*input)();
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.what; }

class HostileInput : public InScratchDirectory, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileInput, EndsCleanlyInSecondsWithLittleMemory) {
    Launch launch = scripted(GetParam().input(), clock_held_at(NOW, "UTC0"));
    launch.time_limit = std::chrono::seconds(20);
    const Outcome outcome = run_program(launch);
    ASSERT_TRUE(outcome.finished);
    // The input may end in the middle of a test or even of a line, and that still counts as an
    // ordinary end.
    EXPECT_EQ(outcome.status, 0);
#ifndef QUORVIL_SANITIZED
    // The limit is 8 MiB, while the longest inputs hold a line of 64 MiB, so a program that stores
    // a line whole goes far over it. Sanitizers need much memory of their own, so their builds
    // leave this check out.
    EXPECT_LT(outcome.peak_kib, 8 * 1024);
#endif
}

// Inputs are made only by the test that feeds them.
INSTANTIATE_TEST_SUITE_P(
    Floods, HostileInput,
    ::testing::Values(HostileCase{"long_name", [] { return std::string(64 * MEBIBYTE, 'n') + "\n12\n"; }},
                      HostileCase{"long_bound", [] { return "Ann\n" + std::string(64 * MEBIBYTE, '7') + "\n"; }},
                      HostileCase{"long_answer", [] { return "Ann\n5\n" + std::string(64 * MEBIBYTE, '1') + "\n"; }},
                      HostileCase{
                          "nul_bytes",
                          [] { return std::string("A\0n\n\0\n5\n\0\0\n1\0\n", 13) + std::string(MEBIBYTE, '\0'); }},
                      HostileCase{"random_bytes", [] { return random_bytes(MEBIBYTE); }},
                      HostileCase{"million_empty_lines", [] { return "Ann\n5\n" + std::string(1000000, '\n'); }},
                      HostileCase{"non_numeric_bounds", [] { return "Ann\n" + repeated("many\n", 100000); }}),
    [](const auto& info) { return std::string(info.param.what); });

// A class's settings, read by the built program from its working folder and
// its command line, as on every computer of the class.
class ClassSettings : public InScratchDirectory {
protected:
    // Replaces the command with the program's own followed by the given words, while the script
    // and the held clock stay. Standard error goes to a file by absolute path, apart from the
    // output that the tests search.
    Outcome run_with_words(const std::vector<std::string>& words, const std::string& script = "") {
        Launch launch = scripted(script, clock_held_at(NOW, "UTC0"));
        launch.command = program_command();
        launch.command.insert(launch.command.end(), words.begin(), words.end());
        launch.errors_to = std::filesystem::absolute("errors.txt");
        return run_program(launch);
    }

    static std::string errors_without_carriage_returns() {
        std::string errors = contents_of("errors.txt");
        // Drops the CRs, so one expected message fits platforms that end lines with CR LF as well
        // as those that do not.
        errors.erase(std::remove(errors.begin(), errors.end(), '\r'), errors.end());
        return errors;
    }
};

TEST_F(ClassSettings, FromTheFileInTheWorkingFolderAndTheCommandLine) {
    write_file("quorvil.ini", "# class 2A\nbound = 4\nfactors = positive\noperations = multiply\nproblems = 5\n");
    // No bound is typed after the name, because the file sets it; the next lines are already
    // answers. Three are enough, since --problems 3 overrides the file's 5, and "n" then declines
    // another test.
    const Outcome outcome = run_with_words({"--problems", "3"}, "Ann\n1\n2\n3\nn\n");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.output.find(as_written("What is your name? The factor bound is set to 4.\n")), std::string::npos)
        << outcome.output;
    // The third problem is there and the fourth is not, which shows the number from the command
    // line in force. The range in the records starts at 1 because the file asks for positive
    // factors.
    EXPECT_NE(outcome.output.find(as_written(" 3.   ")), std::string::npos);
    EXPECT_EQ(outcome.output.find(" 4.   "), std::string::npos);
    EXPECT_NE(records().find(as_written("3 problems, multiply integers\nFactor range [1,4]\n")), std::string::npos)
        << records();
    EXPECT_EQ(errors_without_carriage_returns(), "");
}

TEST_F(ClassSettings, ThatAreWrongStopTheDrillBeforeItsBannerWithStatusTwo) {
    write_file("quorvil.ini", "bound = 9\ncolour = red\n");
    const Outcome outcome = run_with_words({}, "Ann\n");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(errors_without_carriage_returns(), "quorvil: quorvil.ini:2: unknown setting: colour\n");
    // The refusal comes before any file is opened for writing, so not even an empty records file
    // is left behind.
    EXPECT_FALSE(std::filesystem::exists("records.txt"));
}

// Windows is handed every name in UTF-16, long ones in the long-path form:
// folders named in any script, in the settings file or on the command
// line, keep the tests, and the review reads the answers there too.
TEST_F(ClassSettings, NameFoldersInAnyScriptAndOfAnyLength) {
    // The three parts and two slashes make 302 characters, more than the 260 that Windows takes in
    // an ordinary path, while each part stays below the 255 a single name may have.
    const std::string long_folder = std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(100, 'c');
    // An answer to 3 * 4 given as 13 and marked wrong, in the eight fields of the answers file. It
    // gives the review something to ask, and both factors lie within the bound of 4.
    const std::string missed = "Ann\tMon Mar 04 09:05:07 2024\t1\t3 * 4\t12\t13\twrong\t2.0\n";
    // The name, an answer to each of the default 20 problems, and "n". The bound is set in the
    // file, so none is typed.
    const std::string one_test = "Ann\n" + repeated("1\n", 20) + "n\n";
    for (const std::string& folder :
         {std::string("Zo\xC3\xAB"), std::string("\xE6\x9D\x8E\xE7\x8F\xAD"), long_folder}) {
        for (const bool on_the_command_line : {false, true}) {
            // Taken away before each round, so that the line counted below does not include
            // answers of the round before.
            std::filesystem::remove_all("shared");
            const std::string place = "shared/" + folder;
            // u8path reads the name as UTF-8 on any platform. A path made from a plain string
            // would be read on Windows in the system's code page, and the test would create a
            // different folder from the one the program is told of.
            std::filesystem::create_directories(std::filesystem::u8path(place));
            write_file(std::filesystem::u8path(place + "/answers.txt"), missed);
            write_file("quorvil.ini",
                       "bound = 4\nreview = 100\n" +
                           (on_the_command_line ? std::string() : "records = " + place + "/records.txt\n"));
            const Outcome outcome =
                run_with_words(on_the_command_line ? std::vector<std::string>{"--records", place + "/records.txt"}
                                                   : std::vector<std::string>{},
                               one_test);
            EXPECT_EQ(outcome.status, 0);
            EXPECT_EQ(errors_without_carriage_returns(), "") << place;
            const std::string records = contents_of(std::filesystem::u8path(place + "/records.txt"));
            EXPECT_NE(records.find("Test results for Ann:"), std::string::npos) << place;
            const std::string answers = contents_of(std::filesystem::u8path(place + "/answers.txt"));
            // The line written beforehand and the 20 of this test make 21. The answers were
            // appended beside the records, although only the records path was set.
            EXPECT_EQ(std::count(answers.begin(), answers.end(), '\n'), 21) << place;
            // The line written beforehand has no such mark, so this one comes from the new test:
            // the drill read the old answers in this folder and asked a missed problem again.
            EXPECT_NE(answers.find("\treview"), std::string::npos) << place;
        }
    }
}

TEST_F(ClassSettings, HelpAndVersionEndAtOnce) {
    const Outcome help = run_with_words({"--help"});
    EXPECT_EQ(help.status, 0);
    // Tests the beginning alone, as a banner in front of the usage would be wrong. The run is
    // given no script, so the program has to end without a student's name.
    EXPECT_EQ(help.output.rfind("Usage: quorvil [OPTIONS]", 0), 0U) << help.output;
    const Outcome version = run_with_words({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, as_written(std::string("quorvil ") + PROGRAM_VERSION + "\n"));
}

}  // namespace
