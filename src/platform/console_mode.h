#pragma once

#include <cstdio>

// How the programs' standard streams meet the console they may run on;
// nothing else in the programs needs to know which platform that is.

bool standard_output_is_console();

// Line ends and Ctrl-Z are translated by the drill itself, so standard input
// must reach it byte for byte everywhere.
void read_standard_input_as_bytes();

// The report writes its own line ends, the same on every platform.
void write_standard_output_as_bytes();

// The next byte of a stream only this thread reads, or EOF.
int read_input_byte(std::FILE* input);

// Whether text written to standard output shows as UTF-8 there: on Windows
// the console is switched to UTF-8, elsewhere the locale says so.
bool console_shows_utf8();
