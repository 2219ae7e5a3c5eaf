/*
 * Starts the program under test in a child process behind a helper that measures peak memory, and
 * exchanges text with it through pipes. Command, environment and argument arrays are prepared
 * before fork; the child then only redirects its descriptors, changes directory and executes.
 * run_program feeds input from a thread while it collects output until the program ends or its
 * time runs out, whereas PipedProgram leaves each write, read and ending to the caller. Both
 * ignore SIGPIPE in the whole calling process.
 */
#include "program_runner.h"

#include "dialogue.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Inherited entries that are overridden are left out rather than followed by a second entry, since
// a lookup commonly takes the first match. The comparison includes the equals sign: an override
// TZ=UTC removes the inherited TZ=... but not TZDIR=....
std::vector<std::string> merged_environment(const std::vector<std::string>& overrides) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string current(*entry);
        const std::string name = current.substr(0, current.find('='));
        bool overridden = false;
        for (const std::string& replacement : overrides) {
            overridden = overridden || replacement.compare(0, name.size() + 1, name + "=") == 0;
        }
        if (!overridden) {
            merged.push_back(current);
        }
    }
    merged.insert(merged.end(), overrides.begin(), overrides.end());
    return merged;
}

// The pointers lead into the given strings, which must outlive the result and stay unchanged. The
// null at the end is what exec needs to find the end of the list.
std::vector<char*> as_argv(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return argv;
}

// One report file for every run, even when runs overlap.
std::filesystem::path new_peak_report() {
    // The process id keeps test processes running side by side apart, and the counter keeps runs
    // within one process apart, also across threads.
    static std::atomic<int> runs{0};
    return std::filesystem::temp_directory_path() /
           ("quorvil-peak-memory-" + std::to_string(getpid()) + "-" + std::to_string(++runs));
}

// Gives 0 where the report is missing or holds no number, as when the helper was killed before
// writing it. The file is removed either way.
long read_peak_report(const std::filesystem::path& report) {
    long peak_kib = 0;
    if (FILE* file = std::fopen(report.c_str(), "r")) {
        if (std::fscanf(file, "%ld", &peak_kib) != 1) {
            peak_kib = 0;
        }
        std::fclose(file);
    }
    std::filesystem::remove(report);
    return peak_kib;
}

// Everything the child needs is made before fork: another thread may hold
// the allocator's lock at that moment, and the child could never take it.
struct ProgramImage {
    std::vector<std::string> command;
    std::vector<std::string> environment;
    // Both arrays point into the strings above, so a copied image would still point into the
    // original.
    std::vector<char*> argv;
    std::vector<char*> envp;
};

void prepare(ProgramImage& image, const Launch& launch, const std::filesystem::path& peak_report) {
    image.command = launch.wrapper;
    const std::vector<std::string> program = launch.command.empty() ? program_command() : launch.command;
    image.command.insert(image.command.end(), program.begin(), program.end());
    // The helper goes in front of the wrapper, giving for example: helper, report, wine, program.
    // The pointer arrays are built last because these insertions can move the strings.
    image.command.insert(image.command.begin(), {QUORVIL_PEAK_MEMORY_HELPER, peak_report.string()});
    image.environment = merged_environment(launch.environment);
    image.argv = as_argv(image.command);
    image.envp = as_argv(image.environment);
}

// Runs in the child between fork and exec. The pipe ends close themselves on exec, while the
// copies dup2 makes stay open as the standard descriptors.
[[noreturn]] void become_program(const Launch& launch, const ProgramImage& image, int input_fd, int output_fd) {
    dup2(input_fd, STDIN_FILENO);
    dup2(output_fd, STDOUT_FILENO);
    // Opened before the change of directory, so a relative path is resolved against the caller's
    // directory.
    if (!launch.errors_to.empty()) {
        const int errors = open(launch.errors_to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(errors, STDERR_FILENO);
    }
    if (chdir(launch.directory.c_str()) != 0) {
        _exit(126);
    }
    // An ignored signal stays ignored across exec, and the parent ignores SIGPIPE, so the default
    // has to be restored for the program to behave as usual.
    std::signal(SIGPIPE, launch.ignore_broken_pipe ? SIG_IGN : SIG_DFL);
    execvpe(image.argv[0], image.argv.data(), image.envp.data());
    _exit(127);
}

// A pipe may take only part of the text, so writing resumes behind what was taken. False means
// that the reader is gone or the write failed otherwise.
bool write_all(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

void feed(const Launch& launch, int fd) {
    bool open = true;
    // After a failed write the remaining stages are no longer written, but their before functions
    // still run.
    for (const InputStage& stage : launch.input) {
        if (stage.before) {
            stage.before();
        }
        open = open && write_all(fd, stage.text);
    }
    while (open && !launch.endless.empty()) {
        open = write_all(fd, launch.endless);
    }
    // Closing the pipe is what shows the program the end of its input.
    close(fd);
}

void drain(int fd, std::string& output) {
    char chunk[65536];
    ssize_t n;
    // On a non-blocking descriptor this ends when nothing more is waiting (-1) as well as at the
    // end of output (0), and callers cannot tell which. A blocking one would hold the caller until
    // the end.
    while ((n = read(fd, chunk, sizeof chunk)) > 0) {
        output.append(chunk, static_cast<std::size_t>(n));
    }
}

}  // namespace

bool under_wine() {
    const char* wrapper = std::getenv("QUORVIL_WRAPPER");
    return wrapper != nullptr && *wrapper != '\0';
}

// Under Wine only the time of day is held: Wine's own server waits on the
// monotonic clock, and held still it would never end.
std::vector<std::string> clock_held_at(std::int64_t seconds, const std::string& zone) {
    std::vector<std::string> held = {"TZ=" + zone, "QUORVIL_HELD_SECONDS=" + std::to_string(seconds),
                                     std::string("LD_PRELOAD=") + QUORVIL_HELD_CLOCK_LIBRARY};
    if (under_wine()) {
        held.push_back("QUORVIL_HELD_MONOTONIC=0");
    }
    return held;
}

namespace {

std::vector<std::string> wrapped(const char* variable, const char* built) {
    const char* executable = std::getenv(variable);
    std::vector<std::string> command;
    if (under_wine()) {
        command.emplace_back(std::getenv("QUORVIL_WRAPPER"));
    }
    // The path is added as one word and never split, so blanks in it survive.
    command.emplace_back(executable != nullptr ? executable : built);
    return command;
}

}  // namespace

std::vector<std::string> program_command() { return wrapped("QUORVIL_COMMAND", QUORVIL_DEFAULT_COMMAND); }

std::vector<std::string> report_command() { return wrapped("QUORVIL_REPORT_COMMAND", QUORVIL_DEFAULT_REPORT_COMMAND); }

std::string as_written(const std::string& text) {
    const char* line_end = std::getenv("QUORVIL_LINE_END");
    if (line_end == nullptr || std::strcmp(line_end, "CRLF") != 0) {
        return text;
    }
    return with_crlf(text);
}

PipedProgram::PipedProgram(const std::vector<std::string>& environment, const std::vector<std::string>& wrapper) {
    std::signal(SIGPIPE, SIG_IGN);
    int input_pipe[2];
    int output_pipe[2];
    if (pipe2(input_pipe, O_CLOEXEC) != 0 || pipe2(output_pipe, O_CLOEXEC) != 0) {
        return;
    }
    Launch launch;
    launch.environment = environment;
    launch.wrapper = wrapper;
    ProgramImage image;
    prepare(image, launch, new_peak_report());
    child_ = fork();
    if (child_ == 0) {
        become_program(launch, image, input_pipe[0], output_pipe[1]);
    }
    // The parent gives up the child's ends. If it kept the writing end of the output, the end of
    // output would never show.
    close(input_pipe[0]);
    close(output_pipe[1]);
    input_fd_ = input_pipe[1];
    output_fd_ = output_pipe[0];
    fcntl(output_fd_, F_SETFL, O_NONBLOCK);
}

PipedProgram::~PipedProgram() {
    // finish and end_by set child_ to -1 once they take over the waiting. Without this check, kill
    // would then address every process it may signal.
    if (child_ > 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    close(input_fd_);
    close(output_fd_);
}

void PipedProgram::type(const std::string& text) { write_all(input_fd_, text); }

std::string PipedProgram::read_output(std::size_t expected) {
    std::string output;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool expected_seen = false;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{output_fd_, POLLIN, 0};
        poll(&ready, 1, 20);
        drain(output_fd_, output);
        // The deadline is moved only once; otherwise a program that keeps writing would push it
        // back forever.
        if (!expected_seen && output.size() >= expected) {
            expected_seen = true;
            deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        }
    }
    return output;
}

std::string PipedProgram::read_until(const std::vector<std::string>& endings, std::chrono::milliseconds limit) {
    std::string output;
    // Only the tail of the output counts: if more text arrives in the same read behind an ending,
    // the wait goes on until the output ends in one again.
    const auto ends_so = [&] {
        return std::any_of(endings.begin(), endings.end(), [&](const std::string& ending) {
            return output.size() >= ending.size() &&
                   output.compare(output.size() - ending.size(), ending.size(), ending) == 0;
        });
    };
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ends_so() && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{output_fd_, POLLIN, 0};
        poll(&ready, 1, 10);
        drain(output_fd_, output);
    }
    return output;
}

// Waits without a time limit and reads no output meanwhile. Both members are reset so that the
// destructor neither closes nor kills a number the system may have given to something else. A
// program ended by a signal gives -1.
int PipedProgram::finish() {
    close(input_fd_);
    input_fd_ = -1;
    int status = 0;
    const pid_t child = child_;
    child_ = -1;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int PipedProgram::end_by(int signal) {
    const pid_t child = child_;
    child_ = -1;
    int status = 0;
    if (kill(child, signal) != 0 || waitpid(child, &status, 0) != child) {
        return -1;
    }
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

Outcome run_program(const Launch& launch) {
    // The feeder must see a program that stopped reading as a failed write.
    std::signal(SIGPIPE, SIG_IGN);
    int input_pipe[2];
    int output_pipe[2];
    if (pipe2(input_pipe, O_CLOEXEC) != 0 || pipe2(output_pipe, O_CLOEXEC) != 0) {
        return {};
    }
    // Closed before fork, so that even the program's first write finds no reader.
    if (launch.output_closed) {
        close(output_pipe[0]);
    }
    const std::filesystem::path peak_report = new_peak_report();
    ProgramImage image;
    prepare(image, launch, peak_report);
    const pid_t child = fork();
    if (child == 0) {
        become_program(launch, image, input_pipe[0], output_pipe[1]);
    }
    close(input_pipe[0]);
    close(output_pipe[1]);
    // Input is written in a thread of its own because both pipes can fill: a program blocked on
    // its output would stop reading, and a single thread blocked on writing could not empty that
    // output. The thread refers to launch and must be joined before returning.
    std::thread feeder(feed, std::cref(launch), input_pipe[1]);

    Outcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + launch.time_limit;
    int wait_status = 0;
    bool reaped = false;
    if (!launch.output_closed) {
        fcntl(output_pipe[0], F_SETFL, O_NONBLOCK);
    }
    while (!reaped && std::chrono::steady_clock::now() < deadline) {
        if (!launch.output_closed) {
            pollfd ready{output_pipe[0], POLLIN, 0};
            poll(&ready, 1, 50);
            drain(output_pipe[0], outcome.output);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        reaped = waitpid(child, &wait_status, WNOHANG) == child;
    }
    if (!reaped) {
        // This reaches the helper, and the command it started has asked to be killed when the
        // helper dies.
        kill(child, SIGKILL);
        waitpid(child, &wait_status, 0);
    }
    if (!launch.output_closed) {
        // Fetches what was written between the last drain and the program's end.
        drain(output_pipe[0], outcome.output);
        close(output_pipe[0]);
    }
    // With the program gone, a write still waiting fails, which also ends an endless feed.
    feeder.join();
    outcome.finished = reaped;
    // The helper passes on how its command ended: exit code 3 gives status 3 and signal 0, while
    // an abort gives status -1 and signal 6.
    outcome.exited = WIFEXITED(wait_status);
    outcome.status = outcome.exited ? WEXITSTATUS(wait_status) : -1;
    outcome.signal = WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0;
    // Read only after the wait, since the helper writes its report once the command has ended.
    outcome.peak_kib = read_peak_report(peak_report);
    return outcome;
}
