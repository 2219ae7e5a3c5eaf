#pragma once

// File names are UTF-8 text in both programs, on every platform. Windows
// is handed them as UTF-16 through its wide calls alone, since its narrow
// calls would see them in a code page that may lack their letters.

#include <string>

// A name of an existing file or folder that a library opening files with
// the C library's narrow calls can open: on Windows, where the name is not
// ASCII or too long, the system's short name of it, all ASCII; elsewhere,
// the name itself.
std::string name_for_narrow_calls(const std::string& name);

#ifdef _WIN32

// The name for the system's wide calls. A name too long for the 260
// characters of a plain path is made absolute in the long-path form.
std::wstring windows_file_name(const char* name);

// UTF-16 text from the system, such as a command-line word, as UTF-8.
std::string utf8_of(const wchar_t* text);

#endif
