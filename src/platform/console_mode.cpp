#include "platform/console_mode.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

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

void write_standard_output_as_bytes() { _setmode(_fileno(stdout), _O_BINARY); }

int read_input_byte(std::FILE* input) { return _getc_nolock(input); }

namespace {

UINT console_code_page_before = 0;

void restore_console_code_page() { SetConsoleOutputCP(console_code_page_before); }

}  // namespace

// The console keeps its code page after the program, so the one it had is
// given back at exit.
bool console_shows_utf8() {
    console_code_page_before = GetConsoleOutputCP();
    if (console_code_page_before == CP_UTF8) {
        return true;
    }
    if (SetConsoleOutputCP(CP_UTF8) == 0) {
        return false;
    }
    std::atexit(restore_console_code_page);
    return true;
}

#else

bool standard_output_is_console() { return isatty(STDOUT_FILENO) != 0; }

void read_standard_input_as_bytes() {}

void write_standard_output_as_bytes() {}

int read_input_byte(std::FILE* input) { return getc_unlocked(input); }

// The first of these that is set names the locale of characters.
bool console_shows_utf8() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return std::strstr(value, "UTF-8") != nullptr || std::strstr(value, "utf8") != nullptr ||
                   std::strstr(value, "utf-8") != nullptr || std::strstr(value, "UTF8") != nullptr;
        }
    }
    return false;
}

#endif
