/*
 * Gathers the command line and settings files into one DrillSettings, then either exits with the
 * status the reader gave or sets up the console and runs the drill.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "console/console_setup.h"
#include "drill/drill_driver.h"
#include "drill/drill_settings.h"
#include "platform/calendar_clock.h"
#include "platform/console_mode.h"
#include "platform/disk_interface.h"
#include "platform/lab_settings.h"
#include "platform/monotonic_clock.h"
#include "platform/program_arguments.h"

int main(int argc, char** argv) {
    // Kept out of the stack: it holds whole paths.
    static DrillSettings settings;
    const std::vector<std::string> arguments = program_arguments(argc, argv);
    // Borrows each string's characters, so arguments must outlive words and stay unmodified.
    std::vector<const char*> words;
    for (const std::string& argument : arguments) {
        words.push_back(argument.c_str());
    }
    int exit_status = 0;
    const std::string lab_settings = lab_settings_path();
    if (!read_drill_settings(static_cast<int>(words.size()), words.data(), {stdout, stderr}, system_disk(),
                             lab_settings.c_str(), settings, exit_status)) {
        // The flag is read from settings that were refused, so it counts only if set before the
        // failure; a zero status exits without waiting.
        if (exit_status != 0 && settings.wait_on_error) {
            std::fputs("Press a key to close this window.\n", stderr);
            wait_for_a_key();
        }
        return exit_status;
    }
    set_up_console();
    return run_drill({stdin, stdout, stderr}, {read_clock, monotonic_milliseconds}, system_disk(), settings);
}
