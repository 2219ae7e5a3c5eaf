#pragma once

#include <cstddef>
#include <cstdio>

// How the programs' standard streams meet the console they may run on, on every platform.

bool standard_output_is_console();

// The columns of the console standard output goes to, or 0 where that is not known.
std::size_t console_columns();

// Lets standard input reach the drill byte for byte, line ends and Ctrl-Z untranslated.
void read_standard_input_as_bytes();

// The report writes its own line ends, the same on every platform.
void write_standard_output_as_bytes();

// Reads at most `capacity` bytes of input, writing out `pending` first where the read would wait.
std::size_t read_input(std::FILE* input, char* bytes, std::size_t capacity, std::FILE* pending);

// Writes UTF-8 text to a Windows console and returns true; false for any other stream.
bool write_to_console(std::FILE* output, const char* text, std::size_t length);

// At a terminal or console, waits for one key to be pressed; elsewhere returns at once.
void wait_for_a_key();

#ifdef _WIN32
constexpr bool CONSOLE_NEEDS_WIDE_TEXT = true;
#else
constexpr bool CONSOLE_NEEDS_WIDE_TEXT = false;
#endif

// Whether text written to standard output shows as UTF-8 there.
bool console_shows_utf8();
