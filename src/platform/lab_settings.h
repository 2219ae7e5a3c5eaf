#pragma once

#include <string>

// Where the lab's settings file is, the one read before the working folder's.
std::string lab_settings_path();

#ifndef _WIN32
// The lab's settings file of the program at `program`, an absolute path.
std::string lab_settings_of(const std::string& program);
#endif
