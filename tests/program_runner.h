#pragma once

// Runs the built drill as a separate process, the way a user, a script or a
// hostile input would, and reports what it did.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct InputStage {
    std::function<void()> before;  // runs before this stage's text is written
    std::string text;
};

struct Launch {
    // Words run before the program's command, such as a tracer.
    std::vector<std::string> wrapper;
    // The program and its arguments; the drill when empty.
    std::vector<std::string> command;
    std::vector<InputStage> input;
    // Written over and over after the stages, until the program stops reading.
    std::string endless;
    // NAME=value entries that override the inherited environment.
    std::vector<std::string> environment;
    std::filesystem::path directory = ".";
    // Where standard error goes, when not to this process's own.
    std::filesystem::path errors_to;
    bool ignore_broken_pipe = false;
    // Standard output is a pipe whose reader has already gone.
    bool output_closed = false;
    std::chrono::seconds time_limit{60};
};

struct Outcome {
    bool finished = false;  // ended by itself within the time limit
    bool exited = false;
    int status = -1;
    int signal = 0;
    std::string output;
    long peak_kib = 0;
};

// The program with pipes on its input and output, driven step by step.
class PipedProgram {
public:
    // `wrapper`: words run before the program's command, such as a shell.
    explicit PipedProgram(const std::vector<std::string>& environment, const std::vector<std::string>& wrapper = {});
    ~PipedProgram();
    PipedProgram(const PipedProgram&) = delete;
    PipedProgram& operator=(const PipedProgram&) = delete;

    void type(const std::string& text);
    // Output until `expected` bytes have come or ten seconds have passed,
    // and whatever more follows within a further half second.
    std::string read_output(std::size_t expected);
    // Output until what came ends with one of `endings`, or `limit` has
    // passed.
    std::string read_until(const std::vector<std::string>& endings, std::chrono::milliseconds limit);
    // Ends the input and returns the exit status.
    int finish();
    // Sends the signal; the signal that ended the program, 0 where it
    // exited.
    int end_by(int signal);

private:
    int child_ = -1;
    int input_fd_ = -1;
    int output_fd_ = -1;
};

// Whether the programs under test are the Windows ones, run by Wine.
bool under_wine();

// NAME=value entries that hold the program's clock still at a chosen second
// in the given zone.
std::vector<std::string> clock_held_at(std::int64_t seconds, const std::string& zone);

// The command under test: the executable named by QUORVIL_COMMAND (one
// path, blanks and all), behind the wrapper named by QUORVIL_WRAPPER (such as
// wine) when that is set.
std::vector<std::string> program_command();

// The report program, from QUORVIL_REPORT_COMMAND, behind the same wrapper.
std::vector<std::string> report_command();

Outcome run_program(const Launch& launch);

// A launch that types the whole script at once.
inline Launch scripted(const std::string& script, std::vector<std::string> environment) {
    Launch launch;
    launch.input = {{nullptr, script}};
    launch.environment = std::move(environment);
    return launch;
}

// Texts as the program under test writes them: with CR LF line ends where
// QUORVIL_LINE_END is CRLF.
std::string as_written(const std::string& text);
