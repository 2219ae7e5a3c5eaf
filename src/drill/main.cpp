#include <cstdio>

#include "console/console_setup.h"
#include "drill/drill_driver.h"
#include "drill/drill_settings.h"
#include "platform/calendar_clock.h"
#include "platform/disk_interface.h"
#include "platform/monotonic_clock.h"

int main(int argc, char** argv) {
    // Kept out of the stack: it holds whole paths.
    static DrillSettings settings;
    int exit_status = 0;
    if (!read_drill_settings(argc, argv, stdout, stderr, settings, exit_status)) {
        return exit_status;
    }
    set_up_console();
    return run_drill({stdin, stdout, stderr}, {read_clock, monotonic_milliseconds}, system_disk(), settings);
}
