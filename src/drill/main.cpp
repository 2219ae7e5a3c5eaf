#include <cstdio>

#include "console/clock.h"
#include "console/console_setup.h"
#include "drill/drill_driver.h"

int main() {
    set_up_console();
    return run_drill(stdin, stdout, read_clock);
}
