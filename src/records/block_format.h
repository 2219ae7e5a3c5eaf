#pragma once

#include "records/joined_format.h"

// The nine lines of a test's block in the records file, which the drill writes and the report reads.

constexpr char SEPARATOR_FORMAT[] = "-------- quorvil.exe freeware from %s---------\n";
constexpr char STUDENT_FORMAT[] = "Test results for %s:\n";
constexpr char END_TIME_FORMAT[] = "Ending time:    %s";
constexpr char START_TIME_FORMAT[] = "Starting time:  %s";
constexpr char ELAPSED_FORMAT[] = "Elapsed time:   %g seconds.\n";
constexpr char DESCRIPTION_FORMAT[] = "%d problems, multiply integers\n";
constexpr char RANGE_FORMAT[] = "Factor range [%d,%d]\n";
constexpr char RESULT_FORMAT[] = "Results: %d right out of %d, grade %d%% / %s\n";
constexpr char RATING_FORMAT[] = "Time/performance rating: %d\n";

constexpr int BLOCK_LINES = 9;
// The line of a block that holds its start.
constexpr int START_TIME_BLOCK_LINE = 4;

// The block's nine lines, to be formatted from its figures in one call.
constexpr auto BLOCK_FORMAT =
    join_formats(SEPARATOR_FORMAT, STUDENT_FORMAT, END_TIME_FORMAT, START_TIME_FORMAT, ELAPSED_FORMAT,
                 DESCRIPTION_FORMAT, RANGE_FORMAT, RESULT_FORMAT, RATING_FORMAT);
