#include "platform/lab_settings.h"

#ifdef _WIN32
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include "platform/file_names.h"
#else
#include <climits>

#include <unistd.h>
#endif

#ifdef _WIN32

// Where the lab's settings file is, the one read before the working
// folder's: in the configuration folder of the install the program runs
// from (/etc/quorvil.ini for a program in /usr/games, PREFIX/etc/quorvil.ini
// for one in PREFIX/games); on Windows, in the folder for every user's
// program data.
std::string lab_settings_path() {
    // The known folder, not the environment, which a student can change.
    wchar_t* folder = nullptr;
    std::string path;
    if (SHGetKnownFolderPath(FOLDERID_ProgramData, 0, nullptr, &folder) == S_OK) {
        path = utf8_of(folder);
    } else {
        path = "C:\\ProgramData";
    }
    // The buffer is the caller's to free even when the call fails; a null pointer is accepted.
    CoTaskMemFree(folder);
    return path + "\\quorvil\\quorvil.ini";
}

#else

namespace {

constexpr const char* PLAIN_PLACE = "/etc/quorvil.ini";

// "/opt/games" gives "/opt"; "/opt" and a name without a slash give an empty string.
std::string parent_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string lab_settings_of(const std::string& program) {
    // The install's prefix holds the folder the program is in.
    const std::string prefix = parent_of(parent_of(program));
    // /opt/q/games/drill has the prefix /opt/q and gives /opt/q/etc/quorvil.ini; /games/drill has
    // none and gets the plain place.
    return prefix.empty() || prefix == "/usr" ? PLAIN_PLACE : prefix + "/etc/quorvil.ini";
}

std::string lab_settings_path() {
    char program[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    // readlink writes no terminator, so the string is built from the length.
    return length <= 0 ? PLAIN_PLACE : lab_settings_of(std::string(program, static_cast<std::size_t>(length)));
}

#endif
