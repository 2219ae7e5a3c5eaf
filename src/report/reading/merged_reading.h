#pragma once

#include <cstdio>
#include <vector>

#include "report/class/gathering.h"
#include "report/reading/input_files.h"
#include "report/reading/records_reading.h"

// Reads the files as streams merged by the start of each test, so that tests
// and answers are taken in time order: those without a known start first,
// and those that started in the same second in the order of the files and
// their lines. A file that does not hold its tests in that order, as
// `in_start_order` tells of each, is read whole and put in order first; the
// others are read a little at a time. A test or an answer read again from
// another file counts once, as in the file read first.
ReadingTotals read_merged_by_start(DiskInterface& disk, const std::vector<InputFile>& files,
                                   const std::vector<bool>& in_start_order, std::FILE* standard_input,
                                   const TestGatherer& gatherer, const ReadingCallbacks& callbacks);
