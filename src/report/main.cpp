#include <cstdio>

#include "platform/calendar_clock.h"
#include "platform/console_mode.h"
#include "report/report.h"

int main(int argc, char** argv) {
    read_standard_input_as_bytes();
    write_standard_output_as_bytes();
    const ReportStreams streams{stdin, stdout, stderr, standard_output_is_console() && console_shows_utf8()};
    return run_report(argc, argv, streams, read_clock);
}
