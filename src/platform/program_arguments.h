#pragma once

#include <string>
#include <vector>

// The words of the command line in UTF-8, on every platform.
std::vector<std::string> program_arguments(int argc, char** argv);
