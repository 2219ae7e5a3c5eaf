// How the programs' standard streams meet the console they may run on;
// nothing else in the programs needs to know which platform that is.

#include "platform/console_mode.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <conio.h>
#include <fcntl.h>
#include <io.h>
#else
#include <cerrno>

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#endif

#ifdef _WIN32

// _isatty is true for any character device, NUL included; only a console
// has a console mode.
bool standard_output_is_console() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

// The columns of the console standard output is written to, or 0 where that
// is not known.
std::size_t console_columns() {
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &screen) == 0) {
        return 0;
    }
    // Both edges are inclusive, hence the 1: a window from column 0 to 79 is 80 wide.
    return static_cast<std::size_t>(screen.srWindow.Right - screen.srWindow.Left + 1);
}

// Line ends and Ctrl-Z are translated by the drill itself, so standard input
// must reach it byte for byte everywhere.
void read_standard_input_as_bytes() { _setmode(_fileno(stdin), _O_BINARY); }

void write_standard_output_as_bytes() { _setmode(_fileno(stdout), _O_BINARY); }

namespace {

bool is_console(DWORD which) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

// What the console gave and is not handed on yet: UTF-8 bytes, and a high
// surrogate whose low half comes with the next read.
struct ConsoleInput {
    // One UTF-16 unit becomes at most three bytes of UTF-8, so the 256 units of one conversion
    // always fit.
    char bytes[4 * 256];
    int length = 0;
    int next = 0;
    wchar_t high_surrogate = 0;
};

ConsoleInput console_input;

bool read_console_text() {
    wchar_t text[257];
    int count = 0;
    if (console_input.high_surrogate != 0) {
        // The half held back goes in front of the new text and uses up one of the 256 places. For
        // U+1F600, D83D kept from the last read meets DE00 here, and the pair converts to four
        // bytes.
        text[count++] = console_input.high_surrogate;
        console_input.high_surrogate = 0;
    }
    DWORD read = 0;
    if (!ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), text + count, 256 - count, &read, nullptr) || read == 0) {
        return false;
    }
    count += static_cast<int>(read);
    if (text[count - 1] >= 0xD800 && text[count - 1] <= 0xDBFF) {
        console_input.high_surrogate = text[--count];
    }
    console_input.length =
        WideCharToMultiByte(CP_UTF8, 0, text, count, console_input.bytes, sizeof console_input.bytes, nullptr, nullptr);
    console_input.next = 0;
    // A read that gave only a high surrogate leaves length at 0 and still succeeds, so that the
    // caller's loop reads on instead of reporting the end of input.
    return console_input.length > 0 || console_input.high_surrogate != 0;
}

void write_out(std::FILE* pending) {
    if (pending != nullptr) {
        std::fflush(pending);
    }
}

// A file or a device gives its bytes at once; a pipe only what its writer
// sent. A pipe that cannot be looked into counts as empty: a prompt written
// too early costs a write, one held back costs the reply.
bool at_hand(HANDLE handle) {
    if (GetFileType(handle) != FILE_TYPE_PIPE) {
        return true;
    }
    DWORD available = 0;
    return PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) != 0 && available > 0;
}

std::size_t read_console_input(char* bytes, std::size_t capacity, std::FILE* pending) {
    // Bytes left from an earlier read need no wait, so pending output is flushed only when the
    // buffer is used up.
    if (console_input.next == console_input.length) {
        write_out(pending);
    }
    while (console_input.next == console_input.length) {
        if (!read_console_text()) {
            return 0;
        }
    }
    // A small capacity spreads one console read over several calls: 10 bytes held and a capacity
    // of 4 give 4, 4 and 2.
    const std::size_t count = std::min(capacity, static_cast<std::size_t>(console_input.length - console_input.next));
    std::memcpy(bytes, console_input.bytes + console_input.next, count);
    console_input.next += static_cast<int>(count);
    return count;
}

}  // namespace

// Reads at most `capacity` bytes of a stream only this thread reads, read by
// nothing else; 0 at its end or on an error. Where nothing is at hand, so
// that the read waits, what waits in `pending` is written out first, so
// that a prompt is seen before the program waits for its reply; input that
// is there already costs no such write. At a Windows console, standard
// input is read as the console's UTF-16 and handed on as UTF-8, so that
// names come through whatever the console's code page.
std::size_t read_input(std::FILE* input, char* bytes, std::size_t capacity, std::FILE* pending) {
    static const bool from_console = is_console(STD_INPUT_HANDLE);
    if (input == stdin && from_console) {
        return read_console_input(bytes, capacity, pending);
    }
    // Reading goes by the descriptor, past the stream's own buffer, so bytes already buffered in
    // `input` would be missed here.
    const int descriptor = _fileno(input);
    if (!at_hand(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)))) {
        write_out(pending);
    }
    // _read returns its count as an int; the cap of 1 << 30 keeps it within range.
    const int read = _read(descriptor, bytes, static_cast<unsigned>(std::min<std::size_t>(capacity, 1U << 30)));
    return read > 0 ? static_cast<std::size_t>(read) : 0;
}

// At a Windows console, writes UTF-8 text to standard output as the
// console's UTF-16 and returns true; false, with nothing written, for any
// other stream or platform, where the bytes go out as they are.
bool write_to_console(std::FILE* output, const char* text, std::size_t length) {
    static const bool to_console = is_console(STD_OUTPUT_HANDLE);
    if (output != stdout || !to_console) {
        return false;
    }
    wchar_t wide[4096];
    // UTF-8 never gives more UTF-16 units than it has bytes, so up to 4096 bytes always fit; text
    // that needs more units makes the call fail, and false is returned before anything is written.
    const int count = MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(length), wide, 4096);
    if (count == 0 && length > 0) {
        return false;
    }
    // WriteConsoleW goes past stdio's buffer, so text printed earlier must leave first to keep its
    // order.
    std::fflush(stdout);
    DWORD written = 0;
    WriteConsoleW(GetStdHandle(STD_OUTPUT_HANDLE), wide, static_cast<DWORD>(count), &written, nullptr);
    return true;
}

namespace {

UINT console_code_page_before = 0;

void restore_console_code_page() { SetConsoleOutputCP(console_code_page_before); }

}  // namespace

// At a terminal or console, waits for one key to be pressed; elsewhere
// returns at once.
void wait_for_a_key() {
    if (is_console(STD_INPUT_HANDLE)) {
        _getch();
    }
}

// The console keeps its code page after the program, so the one it had is
// given back at exit.
bool console_shows_utf8() {
    // Kept in a variable of the file because an atexit handler takes no arguments; it must be read
    // before the switch below.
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

std::size_t console_columns() {
    winsize size{};
    return ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

void read_standard_input_as_bytes() {}

void write_standard_output_as_bytes() {}

std::size_t read_input(std::FILE* input, char* bytes, std::size_t capacity, std::FILE* pending) {
    const int descriptor = fileno(input);
    pollfd ready{descriptor, POLLIN, 0};
    int polled;
    do {
        // A timeout of 0 only asks and never waits: 0 means that nothing is ready and the read
        // below would block.
        polled = poll(&ready, 1, 0);
    } while (polled < 0 && errno == EINTR);
    if (polled == 0 && pending != nullptr) {
        std::fflush(pending);
    }
    ssize_t read;
    do {
        read = ::read(descriptor, bytes, capacity);
    } while (read < 0 && errno == EINTR);
    return read > 0 ? static_cast<std::size_t>(read) : 0;
}

bool write_to_console(std::FILE*, const char*, std::size_t) { return false; }

void wait_for_a_key() {
    termios before{};
    if (tcgetattr(STDIN_FILENO, &before) != 0) {
        return;
    }
    termios one_key = before;
    // Without ICANON a key arrives before Enter is pressed, and without ECHO it is not shown. VMIN
    // 1 and VTIME 0 then make the read wait for one byte with no time limit.
    one_key.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    one_key.c_cc[VMIN] = 1;
    one_key.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &one_key);
    char key = 0;
    while (::read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &before);
}

// The first of these that is set names the locale of characters.
bool console_shows_utf8() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset, and the first one with a value decides alone:
        // LC_ALL=C gives false even when LANG is en_US.UTF-8.
        if (value != nullptr && *value != '\0') {
            return std::strstr(value, "UTF-8") != nullptr || std::strstr(value, "utf8") != nullptr ||
                   std::strstr(value, "utf-8") != nullptr || std::strstr(value, "UTF8") != nullptr;
        }
    }
    return false;
}

#endif
