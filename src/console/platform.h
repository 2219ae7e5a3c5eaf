#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>

#include "console/clock.h"

// What differs between the platforms the drill is built for; nothing else
// in the program needs to know which one it runs on.

bool standard_output_is_console();

// Line ends and Ctrl-Z are translated by the drill itself, so standard input
// must reach it byte for byte everywhere.
void read_standard_input_as_bytes();

// The report writes its own line ends, the same on every platform.
void write_standard_output_as_bytes();

// The next byte of a stream only this thread reads, or EOF.
int read_input_byte(std::FILE* input);

// False when the platform cannot express t as local time.
bool to_local_time(CalendarTime t, std::tm& local);

// Moves a stream to a byte offset, also past 2 GiB.
bool seek_file(std::FILE* file, std::int64_t offset);

// The size of an open regular file; none for a pipe, a device or the like.
std::optional<std::int64_t> regular_file_size(std::FILE* file);

// Whether text written to standard output shows as UTF-8 there: on Windows
// the console is switched to UTF-8, elsewhere the locale says so.
bool console_shows_utf8();
