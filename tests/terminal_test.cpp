// The built program on a pseudo-terminal, as a student at a keyboard meets it.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "dialogue.h"
#include "program_runner.h"
#include "scratch_directory.h"

namespace {

// An upper limit and not a pause: a wait ends as soon as the text or the exit comes, so ten
// seconds are spent only where one fails to come.
constexpr auto PATIENCE = std::chrono::milliseconds(10000);

// The drill on a terminal of its own. Nothing is typed until the text it
// waits for is on the screen, so a prompt left in a buffer times out.
class Terminal {
public:
    explicit Terminal(const std::vector<std::string>& arguments = {}) {
        std::vector<std::string> environment = clock_held_at(NOW, "UTC0");
        std::vector<std::string> command = program_command();
        command.insert(command.end(), arguments.begin(), arguments.end());
        // These pointers reach into the strings of `command`, so it must not grow or change once
        // they are taken. execvp finds the end of the list by the null pointer added last.
        std::vector<char*> argv;
        for (std::string& word : command) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        // The child gets the new terminal as its standard input, output and error. Its arguments
        // and environment are made ready before the fork, so that little is left for it to do
        // before the program replaces it.
        child_ = forkpty(&screen_fd_, nullptr, nullptr, nullptr);
        if (child_ == 0) {
            for (std::string& entry : environment) {
                putenv(entry.data());
            }
            execvp(argv[0], argv.data());
            // Reached only if the program could not be started. _exit leaves out the exit handlers
            // and buffered output that the child copied from the test process.
            _exit(127);
        }
    }

    ~Terminal() {
        // Once waited for, the process number may belong to another process, so a child already
        // reaped is not killed.
        if (child_ > 0 && !reaped_) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        close(screen_fd_);
    }

    // Each search starts just past the last match, so text must be asked for in the order it
    // appears, and a prompt shown twice must be seen twice. What came before a match can no longer
    // be found.
    bool shows(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
        while (screen_.find(text, looked_to_) == std::string::npos) {
            // A failed read means that the program's side of the terminal is closed, so no more
            // text can come and waiting on would be useless.
            if (std::chrono::steady_clock::now() > deadline || !read_screen()) {
                return false;
            }
        }
        looked_to_ = screen_.find(text, looked_to_) + text.size();
        return true;
    }

    void type(const std::string& keys) {
        ASSERT_EQ(write(screen_fd_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // The exit status, or -1 when the program did not exit by itself in time.
    int exit_status(std::chrono::milliseconds patience = PATIENCE) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            // Reading goes on while waiting, or a program with much to say could block on a full
            // terminal and never exit. The poll inside also paces the loop, and what is read stays
            // there for a later `shows`.
            read_screen();
            if (waitpid(child_, &status, WNOHANG) == child_) {
                reaped_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        return -1;
    }

private:
    bool read_screen() {
        pollfd ready{screen_fd_, POLLIN, 0};
        // Silence for 50 milliseconds is not the end of the output, so it counts as success and
        // the caller's own deadline decides.
        if (poll(&ready, 1, 50) <= 0) {
            return true;
        }
        char chunk[4096];
        const ssize_t n = read(screen_fd_, chunk, sizeof chunk);
        if (n <= 0) {
            return false;
        }
        screen_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    pid_t child_ = -1;
    int screen_fd_ = -1;
    bool reaped_ = false;
    std::string screen_;
    std::size_t looked_to_ = 0;
};

const std::string NAME_PROMPT = "What is your name? ";
const std::string BOUND_PROMPT = "How big do you want the factors to be? ";
const std::string GO_AGAIN_PROMPT = "Do you want to go again? (y or n) ";

// Takes a whole test, answering each problem once its line is shown.
void take_a_test(Terminal& terminal, ExpectedProblems& problems) {
    ASSERT_TRUE(terminal.shows(NAME_PROMPT));
    terminal.type("Kim\n");
    ASSERT_TRUE(terminal.shows(BOUND_PROMPT));
    terminal.type("6\n");
    for (int number = 1; number <= 20; ++number) {
        const ExpectedProblem problem = problems.next();
        ASSERT_TRUE(terminal.shows(problem_line(number, problem))) << "problem " << number;
        terminal.type(problem.answer + "\n");
    }
    // The question is left unanswered, so that the caller chooses how the sitting ends.
    ASSERT_TRUE(terminal.shows(GO_AGAIN_PROMPT));
}

class OnATerminal : public InScratchDirectory {};

// Started from the desktop's menu, the drill's terminal closes as it ends:
// a settings error waits there for a key, where it is asked to.
TEST_F(OnATerminal, AnErrorWaitsForAKeyWhereAskedTo) {
    write_file("quorvil.ini", "bound = 1\n");
    Terminal waiting({"--wait-on-error"});
    ASSERT_TRUE(waiting.shows("quorvil: quorvil.ini:1: bound must be a whole number from 2 to 3162, not \"1\""));
    ASSERT_TRUE(waiting.shows("Press a key to close this window."));
    // Still running after half a second, it gives -1 and is not reaped, which lets the second call
    // below wait for the real status.
    EXPECT_EQ(waiting.exit_status(std::chrono::milliseconds(500)), -1);
    // No line feed follows: the key alone must be enough.
    waiting.type("x");
    EXPECT_EQ(waiting.exit_status(), 2);

    Terminal plain;
    EXPECT_EQ(plain.exit_status(), 2);
    // The program has ended, so this looks through what `exit_status` gathered and then stops at
    // the closed terminal, not after the full patience.
    EXPECT_FALSE(plain.shows("Press a key"));
}

TEST_F(OnATerminal, EveryPromptIsShownBeforeTheDrillWaitsAndTheTestIsRecorded) {
    Terminal terminal;
    // The seed time and the bound must be those the program gets, NOW from its held clock and the
    // 6 typed, or the expected problems would not match.
    ExpectedProblems problems(NOW, 6);
    take_a_test(terminal, problems);
    // Read while the drill still waits at its last question, so the record must be on file before
    // the student answers.
    EXPECT_EQ(records(), Transcript(NOW_STAMP).block("Kim", 6, 20, "A+"));
    terminal.type("n\n");
    EXPECT_EQ(terminal.exit_status(), 0);
}

struct CtrlDCase {
    const char* what;
    std::vector<std::string> replies;
    std::string prompt;
};

// GoogleTest finds this by the argument's type and names the case with it, where it would
// otherwise print the struct's raw bytes.
void PrintTo(const CtrlDCase& c, std::ostream* os) { *os << c.what; }

class CtrlD : public InScratchDirectory, public ::testing::WithParamInterface<CtrlDCase> {};

TEST_P(CtrlD, EndsTheDrillWithStatusZero) {
    Terminal terminal;
    for (const std::string& reply : GetParam().replies) {
        // These replies are typed ahead without waiting for their prompts; the terminal keeps them
        // until the program reads them.
        terminal.type(reply);
    }
    ASSERT_TRUE(terminal.shows(GetParam().prompt));
    // Ctrl-D is read as end of input only at the start of an empty line, so nothing may be typed
    // before it here.
    terminal.type("\x04");
    EXPECT_EQ(terminal.exit_status(), 0);
}

INSTANTIATE_TEST_SUITE_P(AtEachPrompt, CtrlD,
                         ::testing::Values(CtrlDCase{"name", {}, NAME_PROMPT},
                                           CtrlDCase{"bound", {"Lu\n"}, BOUND_PROMPT},
                                           CtrlDCase{"answer", {"Lu\n", "3\n"}, " 1.   "}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(OnATerminal, CtrlDAtTheGoAgainPromptEndsTheDrillWithStatusZero) {
    Terminal terminal;
    ExpectedProblems problems(NOW, 6);
    take_a_test(terminal, problems);
    terminal.type("\x04");
    EXPECT_EQ(terminal.exit_status(), 0);
}

}  // namespace
