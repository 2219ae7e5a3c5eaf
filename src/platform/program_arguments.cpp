#include "platform/program_arguments.h"

#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <shellapi.h>

#include "platform/file_names.h"

// The words of the command line in UTF-8. On Windows argv holds them in the
// code page, which may not have the letters of a file name such as
// C:\Users\Zoë, so they are read again from the system's UTF-16.
std::vector<std::string> program_arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return {argv, argv + argc};
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        arguments.push_back(utf8_of(wide[i]));
    }
    // The words are one block, released only after each is copied.
    LocalFree(wide);
    return arguments;
}

#else

std::vector<std::string> program_arguments(int argc, char** argv) { return {argv, argv + argc}; }

#endif
