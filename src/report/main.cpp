/*
 * Gathers what the report needs from the platform, namely arguments, streams, clock, disk and
 * settings path, and hands it to run_report, whose result is the exit code. Both standard streams
 * are set to bytes before anything is read or written.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "platform/calendar_clock.h"
#include "platform/console_mode.h"
#include "platform/lab_settings.h"
#include "platform/program_arguments.h"
#include "report/report.h"

int main(int argc, char** argv) {
    read_standard_input_as_bytes();
    write_standard_output_as_bytes();
    const std::vector<std::string> arguments = program_arguments(argc, argv);
    std::vector<const char*> words;
    for (const std::string& argument : arguments) {
        // These pointers reach into the strings of `arguments`, which must stay unchanged until
        // run_report returns.
        words.push_back(argument.c_str());
    }
    const bool console = standard_output_is_console();
    const ReportStreams streams{stdin, stdout, stderr, console && console_shows_utf8(),
                                console ? console_columns() : 0};
    return run_report(static_cast<int>(words.size()), words.data(), streams, read_clock, system_disk(),
                      lab_settings_path());
}
