#pragma once

#include <cstdio>

#include "platform/calendar_clock.h"

// The streams a report reads and writes; the program passes its standard
// ones, a test its own.
struct ReportStreams {
    std::FILE* input;
    std::FILE* output;
    std::FILE* errors;
    bool output_shows_utf8;  // a terminal that shows UTF-8, where sparklines can be drawn
};

// The whole report from the command line to the exit status: 0 when every
// file was read, 1 when one could not be read or the report not written (or,
// with --strict, when anything was skipped), 2 for a usage error.
int run_report(int argc, const char* const* argv, const ReportStreams& streams, Clock clock);
