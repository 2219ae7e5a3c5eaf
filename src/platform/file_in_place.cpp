// A file written whole beside the one it replaces, then put in its place in
// one step, so that nobody finds it half written and a writer that fails
// leaves the old file as it was. Names are UTF-8.

#include "platform/file_in_place.h"

#include <cerrno>
#include <cstdio>

#include "platform/monotonic_clock.h"

namespace {

// Tries so many names before giving up, each a few that others may have
// taken at the same moment.
constexpr int NAMES_TRIED = 100;

std::string::size_type folder_end(const std::string& path);

// The folder part of a path, with its separator, and the name after it.
std::string folder_of(const std::string& path) {
    const auto end = folder_end(path);
    return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

std::string name_of(const std::string& path) {
    const auto end = folder_end(path);
    return end == std::string::npos ? path : path.substr(end + 1);
}

// A name no other report writing beside the same file takes.
std::string candidate_beside(const std::string& target, int attempt) {
    static unsigned long made = 0;
    const unsigned long stamp = static_cast<unsigned long>(monotonic_milliseconds()) + 7919UL * ++made;
    return folder_of(target) + "." + name_of(target) + "." + std::to_string(stamp % 1000000) + "-" +
           std::to_string(attempt) + ".tmp";
}

}  // namespace

#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <sys/stat.h>

#include "platform/file_names.h"

namespace {

std::string::size_type folder_end(const std::string& path) { return path.find_last_of("/\\:"); }

int errno_of_last_error() {
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        default:
            return EACCES;
    }
}

}  // namespace

// A new empty file in the folder of the one `path` names (of its target,
// for a link), named after it; none, with errno set, where none can be made.
std::optional<std::string> new_file_beside(const std::string& path) {
    for (int attempt = 0; attempt < NAMES_TRIED; ++attempt) {
        const std::string name = candidate_beside(path, attempt);
        const HANDLE file = CreateFileW(windows_file_name(name.c_str()).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return name;
        }
        errno = errno_of_last_error();
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// ReplaceFileW keeps the old file's permissions and other attributes.
bool put_in_place(const std::string& written, const std::string& path) {
    const std::wstring from = windows_file_name(written.c_str());
    const std::wstring to = windows_file_name(path.c_str());
    const bool replaced =
        GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES
            ? ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
            : MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    if (!replaced) {
        errno = errno_of_last_error();
    }
    return replaced;
}

bool remove_file(const std::string& path) { return DeleteFileW(windows_file_name(path.c_str()).c_str()) != 0; }

bool names_a_regular_file_or_none(const std::string& path) {
    struct _stat64 status {};
    if (_wstat64(windows_file_name(path.c_str()).c_str(), &status) != 0) {
        return errno == ENOENT;
    }
    return (status.st_mode & _S_IFMT) == _S_IFREG;
}

#else

#include <climits>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string::size_type folder_end(const std::string& path) { return path.find_last_of('/'); }

// The file a path leads to, through any links; the path itself where it
// leads to nothing yet.
std::string target_of(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : path;
}

}  // namespace

// Made as any file is, under the umask; put in place, it takes the old
// file's permissions.
std::optional<std::string> new_file_beside(const std::string& path) {
    const std::string target = target_of(path);
    for (int attempt = 0; attempt < NAMES_TRIED; ++attempt) {
        const std::string name = candidate_beside(target, attempt);
        const int file = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file >= 0) {
            close(file);
            return name;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool put_in_place(const std::string& written, const std::string& path) {
    const std::string target = target_of(path);
    struct stat old {};
    if (stat(target.c_str(), &old) == 0) {
        chmod(written.c_str(), old.st_mode & 07777);
        // Only root may give a file away; others keep it as their own.
        if (chown(written.c_str(), old.st_uid, old.st_gid) != 0) {
            errno = 0;
        }
    }
    return std::rename(written.c_str(), target.c_str()) == 0;
}

bool remove_file(const std::string& path) { return unlink(path.c_str()) == 0; }

bool names_a_regular_file_or_none(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return errno == ENOENT;
    }
    return S_ISREG(status.st_mode);
}

#endif
