#pragma once

// File names are UTF-8 in both programs; Windows is handed them through its wide calls alone.

#include <string>

// A name of an existing file that a library's narrow calls can open, on every platform.
std::string name_for_narrow_calls(const std::string& name);

#ifdef _WIN32

// The name for the system's wide calls, in the long-path form where it is too long.
std::wstring windows_file_name(const char* name);

// UTF-16 text from the system, such as a command-line word, as UTF-8.
std::string utf8_of(const wchar_t* text);

#endif
