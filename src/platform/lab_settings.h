#pragma once

#include <string>

// Where the lab's settings file is, the one read before the working
// folder's: in the configuration folder of the install the program runs
// from (/etc/quorvil.ini for a program in /usr/games, PREFIX/etc/quorvil.ini
// for one in PREFIX/games); on Windows, in the folder for every user's
// program data.
std::string lab_settings_path();

#ifndef _WIN32
// The lab's settings file of the program at `program`, an absolute path.
std::string lab_settings_of(const std::string& program);
#endif
