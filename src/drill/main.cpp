#include <cstdio>

#include "console/console_setup.h"
#include "drill/drill_driver.h"
#include "platform/calendar_clock.h"
#include "platform/disk_interface.h"

int main() {
    set_up_console();
    return run_drill({stdin, stdout, stderr}, read_clock, system_disk());
}
