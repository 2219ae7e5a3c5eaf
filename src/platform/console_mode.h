#pragma once

#include <cstddef>
#include <cstdio>

// How the programs' standard streams meet the console they may run on;
// nothing else in the programs needs to know which platform that is.

bool standard_output_is_console();

// The columns of the console standard output is written to, or 0 where that
// is not known.
std::size_t console_columns();

// Line ends and Ctrl-Z are translated by the drill itself, so standard input
// must reach it byte for byte everywhere.
void read_standard_input_as_bytes();

// The report writes its own line ends, the same on every platform.
void write_standard_output_as_bytes();

// Reads at most `capacity` bytes of a stream only this thread reads, read by
// nothing else; 0 at its end or on an error. Where nothing is at hand, so
// that the read waits, what waits in `pending` is written out first, so
// that a prompt is seen before the program waits for its reply; input that
// is there already costs no such write. At a Windows console, standard
// input is read as the console's UTF-16 and handed on as UTF-8, so that
// names come through whatever the console's code page.
std::size_t read_input(std::FILE* input, char* bytes, std::size_t capacity, std::FILE* pending);

// At a Windows console, writes UTF-8 text to standard output as the
// console's UTF-16 and returns true; false, with nothing written, for any
// other stream or platform, where the bytes go out as they are.
bool write_to_console(std::FILE* output, const char* text, std::size_t length);

// At a terminal or console, waits for one key to be pressed; elsewhere
// returns at once.
void wait_for_a_key();

#ifdef _WIN32
constexpr bool CONSOLE_NEEDS_WIDE_TEXT = true;
#else
constexpr bool CONSOLE_NEEDS_WIDE_TEXT = false;
#endif

// Whether text written to standard output shows as UTF-8 there: on Windows
// the console is switched to UTF-8, elsewhere the locale says so.
bool console_shows_utf8();
