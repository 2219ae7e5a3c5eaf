#pragma once

#include <cstdio>
#include <vector>

#include "report/class/gathering.h"
#include "report/reading/input_files.h"
#include "report/reading/records_reading.h"

// Reads the files as streams merged by the start of each test, each record counted once.
ReadingTotals read_merged_by_start(DiskInterface& disk, const std::vector<InputFile>& files,
                                   const std::vector<bool>& in_start_order, std::FILE* standard_input,
                                   const TestGatherer& gatherer, const ReadingCallbacks& callbacks,
                                   const ReadingPlan& plan = {});
