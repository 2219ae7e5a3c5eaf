#pragma once

#include <cstddef>
#include <cstdio>

#include "platform/calendar_clock.h"
#include "platform/disk_interface.h"

// The streams a report reads and writes; the program passes its standard ones, a test its own.
struct ReportStreams {
    std::FILE* input;
    std::FILE* output;
    std::FILE* errors;
    bool output_shows_utf8;          // a terminal that shows UTF-8, where sparklines can be drawn
    std::size_t output_columns = 0;  // of the terminal written to; 0 for a file or a pipe
};

// The whole report from the command line to the exit status: 0, 1 where something was not read, 2.
int run_report(int argc, const char* const* argv, const ReportStreams& streams, Clock clock, DiskInterface& disk,
               const std::string& lab_settings_path);
