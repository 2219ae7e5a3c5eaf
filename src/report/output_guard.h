#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "report/reading/input_files.h"

// What -o must never write over, such as "the roster it reads", or none.
std::optional<std::string> class_file_under(DiskInterface& disk, const std::string& output_path,
                                            const std::vector<InputFile>& inputs, const std::string& roster_path,
                                            std::FILE* standard_input);
