#include "platform/file_names.h"

#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstring>

namespace {

// Below this a name needs no long-path form; a folder's name must leave
// room for an 8.3 name inside it.
constexpr std::size_t LONGEST_PLAIN_NAME = MAX_PATH - 12;

std::wstring wide_of(const char* text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(std::strlen(text)), nullptr, 0);
    std::wstring converted(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(std::strlen(text)), converted.data(), length);
    return converted;
}

bool has_long_path_form(const std::wstring& name) { return name.rfind(L"\\\\?\\", 0) == 0; }

}  // namespace

std::wstring windows_file_name(const char* name) {
    std::wstring wide = wide_of(name);
    if (wide.size() < LONGEST_PLAIN_NAME || has_long_path_form(wide)) {
        return wide;
    }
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

std::string utf8_of(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string converted(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, converted.data(), length, nullptr, nullptr);
    return converted;
}

#endif
