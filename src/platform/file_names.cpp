// File names are UTF-8 text in both programs, on every platform. Windows
// is handed them as UTF-16 through its wide calls alone, since its narrow
// calls would see them in a code page that may lack their letters.

#include "platform/file_names.h"

#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstring>

namespace {

// Below this a name needs no long-path form; a folder's name must leave
// room for an 8.3 name inside it.
constexpr std::size_t LONGEST_PLAIN_NAME = MAX_PATH - 12;

// The first call only measures, the second fills. The length is passed explicitly, so no
// terminator is counted.
std::wstring wide_of(const char* text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(std::strlen(text)), nullptr, 0);
    std::wstring converted(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(std::strlen(text)), converted.data(), length);
    return converted;
}

bool has_long_path_form(const std::wstring& name) { return name.rfind(L"\\\\?\\", 0) == 0; }

}  // namespace

// The name for the system's wide calls. A name too long for the 260
// characters of a plain path is made absolute in the long-path form.
std::wstring windows_file_name(const char* name) {
    std::wstring wide = wide_of(name);
    if (wide.size() < LONGEST_PLAIN_NAME || has_long_path_form(wide)) {
        return wide;
    }
    // With no buffer the call returns the size including the terminator; the second call returns
    // the length without it, so the string is cut to that.
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return wide;
    }
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    full.resize(length);
    // \\server\share\... becomes \\?\UNC\server\share\...
    if (full.rfind(L"\\\\", 0) == 0) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

// A name of an existing file or folder that a library opening files with
// the C library's narrow calls can open: on Windows, where the name is not
// ASCII or too long, the system's short name of it, all ASCII; elsewhere,
// the name itself.
std::string name_for_narrow_calls(const std::string& name) {
    const auto ascii = [](const std::string& text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    if (ascii(name) && name.size() < LONGEST_PLAIN_NAME) {
        return name;
    }
    const std::wstring wide = windows_file_name(name.c_str());
    const DWORD needed = GetShortPathNameW(wide.c_str(), nullptr, 0);
    std::wstring short_name(needed, L'\0');
    const DWORD length = needed == 0 ? 0 : GetShortPathNameW(wide.c_str(), short_name.data(), needed);
    short_name.resize(length);
    // The short name keeps the long-path form, which narrow calls do not
    // take.
    if (short_name.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        // This prefix is tested first because it also begins with the shorter one. Its 8
        // characters become the two backslashes that start a network path.
        short_name.replace(0, 8, L"\\\\");
    } else if (short_name.rfind(L"\\\\?\\", 0) == 0) {
        short_name.erase(0, 4);
    }
    const std::string shortened = utf8_of(short_name.c_str());
    // Where no short name was found, or it still has letters outside ASCII, the caller gets the
    // original name back.
    return length > 0 && ascii(shortened) ? shortened : name;
}

std::string utf8_of(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // A length of -1 makes the count include the terminator: "abc" measures 4 and needs a string
    // of 3.
    std::string converted(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, converted.data(), length, nullptr, nullptr);
    return converted;
}

#else

std::string name_for_narrow_calls(const std::string& name) { return name; }

#endif
