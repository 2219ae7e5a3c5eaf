/*
 * Opens, positions, measures and identifies files behind C library streams, with the same
 * functions written once for Windows and once for the other platforms. An identity pairs a volume
 * or device number with a file's number on it, so that a name and an open stream can be compared
 * to see whether they lead to the same file. No state is kept between calls. A failure comes back
 * as an empty optional, a null file or false.
 */
#include "platform/file_access.h"

#include <sys/stat.h>

#include <cstring>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <io.h>

#include "platform/file_names.h"
#else
#include <sys/types.h>
#include <unistd.h>
#endif

#ifdef _WIN32

namespace {

std::optional<FileIdentity> identity_of_handle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    // Accepting the invalid handle here lets callers pass on the result of a failed open
    // unchecked.
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &information)) {
        return std::nullopt;
    }
    // The high half is widened before the shift, as shifting 32 bits by 32 is undefined: high 1
    // and low 5 give 4294967301.
    return FileIdentity{information.dwVolumeSerialNumber,
                        static_cast<std::uint64_t>(information.nFileIndexHigh) << 32 | information.nFileIndexLow};
}

// A mode such as "rb" is ASCII.
std::wstring wide_mode(const char* mode) { return std::wstring(mode, mode + std::strlen(mode)); }

}  // namespace

// fopen with a UTF-8 name; on Windows through the wide-character API, so
// that names outside the code page open too.
OpenedFile open_file(const std::string& name, const char* mode) {
    return OpenedFile(_wfopen(windows_file_name(name.c_str()).c_str(), wide_mode(mode).c_str()));
}

bool seek_file(std::FILE* file, std::int64_t offset) { return _fseeki64(file, offset, SEEK_SET) == 0; }

std::optional<std::int64_t> regular_file_size(std::FILE* file) {
    struct _stat64 status {};
    if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        return std::nullopt;
    }
    return status.st_size;
}

std::optional<FileIdentity> identity_of(std::FILE* file) {
    return identity_of_handle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))));
}

std::optional<FileIdentity> identity_of(const std::string& name) {
    // Access 0 asks for neither reading nor writing, only for the file's attributes; the backup
    // flag lets a directory be opened too.
    const HANDLE handle =
        CreateFileW(windows_file_name(name.c_str()).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const std::optional<FileIdentity> identity = identity_of_handle(handle);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
    }
    return identity;
}

// The C library's tmpfile() writes in the root of the drive, which a
// user without rights there cannot; the user's own folder for them is used.
OpenedFile temporary_file() {
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    // A result above MAX_PATH is the size needed, with the folder not written. GetTempFileNameW,
    // given 0, also creates the file, which reserves the name until it is opened below.
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"qvr", 0, name) == 0) {
        return nullptr;
    }
    // D: deleted once closed.
    return OpenedFile(_wfopen(name, L"w+bD"));
}

// A name that cannot be looked up gives false, the same as a regular file.
bool names_a_stream(const std::string& name) {
    struct _stat64 status {};
    return _wstat64(windows_file_name(name.c_str()).c_str(), &status) == 0 &&
           ((status.st_mode & _S_IFMT) == _S_IFIFO || (status.st_mode & _S_IFMT) == _S_IFCHR);
}

#else

namespace {

// The status is taken by reference because callers fill it in the same argument list: a copy could
// be made before the call to stat.
std::optional<FileIdentity> identity_of_status(int result, const struct stat& status) {
    if (result != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace

OpenedFile open_file(const std::string& name, const char* mode) { return OpenedFile(std::fopen(name.c_str(), mode)); }

bool seek_file(std::FILE* file, std::int64_t offset) { return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0; }

std::optional<std::int64_t> regular_file_size(std::FILE* file) {
    struct stat status {};
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return status.st_size;
}

std::optional<FileIdentity> identity_of(std::FILE* file) {
    struct stat status {};
    return identity_of_status(fstat(fileno(file), &status), status);
}

// stat follows symbolic links, so a link and its target have one identity.
std::optional<FileIdentity> identity_of(const std::string& name) {
    struct stat status {};
    return identity_of_status(stat(name.c_str(), &status), status);
}

OpenedFile temporary_file() { return OpenedFile(std::tmpfile()); }

bool names_a_stream(const std::string& name) {
    struct stat status {};
    return stat(name.c_str(), &status) == 0 &&
           (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode) || S_ISSOCK(status.st_mode));
}

#endif
