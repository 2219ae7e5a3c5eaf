/*
 * Tells the program about its console, its input bytes and local time through two sets of the same
 * functions, one on the Windows runtime and one on POSIX. _WIN32 picks the set, so a changed
 * signature or result has to change in both.
 */
#include "console/platform.h"

#include <cstdio>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#ifdef _WIN32

// _isatty is true for any character device, NUL included; only a console
// has a console mode.
bool standard_output_is_console() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

void read_standard_input_as_bytes() { _setmode(_fileno(stdin), _O_BINARY); }

int read_input_byte(std::FILE* input) { return _getc_nolock(input); }

bool to_local_time(CalendarTime t, std::tm& local) {
    const __time64_t seconds = t;
    return _localtime64_s(&local, &seconds) == 0;
}

#else

bool standard_output_is_console() { return isatty(STDOUT_FILENO) != 0; }

void read_standard_input_as_bytes() {}

int read_input_byte(std::FILE* input) { return getc_unlocked(input); }

bool to_local_time(CalendarTime t, std::tm& local) {
    const std::time_t seconds = static_cast<std::time_t>(t);
    // Where time_t is narrower than CalendarTime the cast loses high bits; converting back exposes
    // that before a wrong date is made.
    if (static_cast<CalendarTime>(seconds) != t) {
        return false;
    }
    return localtime_r(&seconds, &local) != nullptr;
}

#endif
