#pragma once

#include <cstdio>
#include <ctime>

#include "console/clock.h"

// What differs between the platforms the drill is built for; nothing else
// in the program needs to know which one it runs on.

bool standard_output_is_console();

// Line ends and Ctrl-Z are translated by the drill itself, so standard input
// must reach it byte for byte everywhere.
void read_standard_input_as_bytes();

// The next byte of a stream only this thread reads, or EOF.
int read_input_byte(std::FILE* input);

// False when the platform cannot express t as local time.
bool to_local_time(CalendarTime t, std::tm& local);
