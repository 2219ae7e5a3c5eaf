#pragma once

#include <string>
#include <vector>

// The words of the command line in UTF-8. On Windows argv holds them in the
// code page, which may not have the letters of a file name such as
// C:\Users\Zoë, so they are read again from the system's UTF-16.
std::vector<std::string> program_arguments(int argc, char** argv);
