// The file system as the programs need it: one interface, so that tests can
// put in its place a disk that fails the way real ones seldom do on cue.
// Names are UTF-8. Errors are errno numbers on every platform, or one of
// the two below.
//
// Opens a file, made where missing, for appending at the operating
// system's level, so that every write lands at the end even when others
// append too; without waiting, as a pipe or a device would have it wait.
// What is no regular file is refused, NOT_A_REGULAR_FILE, here or by
// ending_of.
//
// One byte far past any records, the same on every platform: locks are
// mandatory on Windows and over SMB, so a lock on the records themselves
// would refuse the write of a drill that gave up waiting.

#include "platform/disk_interface.h"

#include <cerrno>
#include <cstring>

#include "build_config.h"
#include "platform/file_access.h"
#include "platform/interrupts.h"

const char* disk_error_text(int error) {
    switch (error) {
        case NOT_A_REGULAR_FILE:
            return "not a regular file";
        case FILE_TOO_LONG:
            return "too long";
        default:
            return std::strerror(error);
    }
}

// Each platform gives the same few calls on a DiskFile: open a regular file
// or refuse anything else, its length, a read at an offset, a close; the
// rest of the disk is built on them once.

namespace {

// What a file is opened for, either or both.
constexpr int READING = 1;
constexpr int WRITING = 2;

}  // namespace

#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/file_names.h"

namespace {

HANDLE handle_of(DiskFile file) { return reinterpret_cast<HANDLE>(file); }

OVERLAPPED at_offset(std::int64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    return at;
}

// The errno number closest to a Windows error, so that both platforms give
// the same reasons.
int errno_of(DWORD error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return ENOENT;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        default:
            return EIO;
    }
}

// A file on a disk, never a device or a pipe, which the system opens as
// readily; made where missing when `create`.
DiskFile open_regular(const char* path, int purpose, bool create, int& error) {
    constexpr DWORD SHARING = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const DWORD access = ((purpose & READING) != 0 ? FILE_READ_DATA : 0) |
                         ((purpose & WRITING) != 0 ? FILE_WRITE_DATA | FILE_APPEND_DATA | SYNCHRONIZE : 0);
    const HANDLE file = CreateFileW(windows_file_name(path).c_str(), access, SHARING, nullptr,
                                    create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = errno_of(GetLastError());
        return NO_DISK_FILE;
    }
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        error = NOT_A_REGULAR_FILE;
        return NO_DISK_FILE;
    }
    error = 0;
    return reinterpret_cast<DiskFile>(file);
}

// Telling a file's type costs no call to the system here, so nothing but a
// regular file is ever opened.
DiskFile open_without_waiting(const char* path, int purpose, bool create, int& error) {
    return open_regular(path, purpose, create, error);
}

std::int64_t length_of_file(DiskFile file) {
    LARGE_INTEGER length{};
    return GetFileSizeEx(handle_of(file), &length) ? length.QuadPart : -1;
}

// Reads `length` bytes at `offset`, or as many as there are; 0 or the error.
int read_at(DiskFile file, std::int64_t offset, char* buffer, std::size_t length, std::size_t& got) {
    got = 0;
    while (got < length) {
        OVERLAPPED at = at_offset(offset + static_cast<std::int64_t>(got));
        DWORD read = 0;
        if (!ReadFile(handle_of(file), buffer + got, static_cast<DWORD>(length - got), &read, &at)) {
            return GetLastError() == ERROR_HANDLE_EOF ? 0 : errno_of(GetLastError());
        }
        if (read == 0) {
            return 0;
        }
        got += read;
    }
    return 0;
}

void close_file(DiskFile file) { CloseHandle(handle_of(file)); }

DiskFile open_to_read(const char* path, int& error) {
    constexpr DWORD SHARING = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const HANDLE file = CreateFileW(windows_file_name(path).c_str(), FILE_READ_DATA, SHARING, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = errno_of(GetLastError());
        return NO_DISK_FILE;
    }
    error = 0;
    return reinterpret_cast<DiskFile>(file);
}

bool is_regular_file(DiskFile file) { return GetFileType(handle_of(file)) == FILE_TYPE_DISK; }

// A pipe whose writer is gone has ended, as a file does.
DiskRead read_some(DiskFile file, std::int64_t offset, char* buffer, std::size_t length) {
    const DWORD asked = length > 0x40000000 ? 0x40000000 : static_cast<DWORD>(length);
    OVERLAPPED at = at_offset(offset);
    DWORD read = 0;
    if (!ReadFile(handle_of(file), buffer, asked, &read, offset == NEXT_BYTES ? nullptr : &at)) {
        const DWORD error = GetLastError();
        return {0, error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE ? 0 : errno_of(error)};
    }
    return {read, 0};
}

}  // namespace

#else

#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int descriptor_of(DiskFile file) { return static_cast<int>(file); }

// Opens without waiting, as opening a pipe or a device would, and keeps
// only a regular file, made where missing when `create`. O_APPEND moves to
// the end and writes in one step, on NFS too as far as the lock keeps
// others away.
DiskFile open_without_waiting(const char* path, int purpose, bool create, int& error) {
    const int access = purpose == READING ? O_RDONLY : purpose == WRITING ? O_WRONLY : O_RDWR;
    const int mode = access | ((purpose & WRITING) != 0 ? O_APPEND : 0);
    int file;
    do {
        file = open(path, mode | (create ? O_CREAT : 0) | O_NONBLOCK | O_CLOEXEC, 0666);
    } while (file < 0 && errno == EINTR);
    if (file < 0) {
        // A pipe without a reader refuses to be opened for writing alone.
        error = errno == ENXIO ? NOT_A_REGULAR_FILE : errno;
        return NO_DISK_FILE;
    }
    error = 0;
    return file;
}

DiskFile open_regular(const char* path, int purpose, bool create, int& error) {
    const int file = static_cast<int>(open_without_waiting(path, purpose, create, error));
    if (file < 0) {
        return NO_DISK_FILE;
    }
    struct stat status {};
    const bool status_read = fstat(file, &status) == 0;
    if (!status_read || !S_ISREG(status.st_mode)) {
        error = status_read ? NOT_A_REGULAR_FILE : errno;
        ::close(file);
        return NO_DISK_FILE;
    }
    // O_NONBLOCK is left on: it changes nothing for a regular file.
    error = 0;
    return file;
}

std::int64_t length_of_file(DiskFile file) {
    struct stat status {};
    return fstat(descriptor_of(file), &status) == 0 ? static_cast<std::int64_t>(status.st_size) : -1;
}

// The file's length, or NOT_A_REGULAR_FILE in `error`, from one look.
std::int64_t length_of_regular_file(DiskFile file, int& error) {
    struct stat status {};
    if (fstat(descriptor_of(file), &status) != 0) {
        error = 0;
        return -1;
    }
    error = S_ISREG(status.st_mode) ? 0 : NOT_A_REGULAR_FILE;
    return static_cast<std::int64_t>(status.st_size);
}

// Reads `length` bytes at `offset`, or as many as there are; 0 or the error.
int read_at(DiskFile file, std::int64_t offset, char* buffer, std::size_t length, std::size_t& got) {
    got = 0;
    while (got < length) {
        const ssize_t read = pread(descriptor_of(file), buffer + got, length - got,
                                   static_cast<off_t>(offset) + static_cast<off_t>(got));
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read <= 0) {
            return read < 0 ? errno : 0;
        }
        got += static_cast<std::size_t>(read);
    }
    return 0;
}

void close_file(DiskFile file) { ::close(descriptor_of(file)); }

DiskFile open_to_read(const char* path, int& error) {
    int file;
    do {
        file = open(path, O_RDONLY | O_CLOEXEC);
    } while (file < 0 && errno == EINTR);
    error = file < 0 ? errno : 0;
    return file < 0 ? NO_DISK_FILE : file;
}

bool is_regular_file(DiskFile file) {
    struct stat status {};
    return fstat(descriptor_of(file), &status) == 0 && S_ISREG(status.st_mode);
}

DiskRead read_some(DiskFile file, std::int64_t offset, char* buffer, std::size_t length) {
    ssize_t read;
    do {
        read = offset == NEXT_BYTES ? ::read(descriptor_of(file), buffer, length)
                                    : pread(descriptor_of(file), buffer, length, static_cast<off_t>(offset));
    } while (read < 0 && errno == EINTR);
    return read < 0 ? DiskRead{0, errno} : DiskRead{static_cast<std::size_t>(read), 0};
}

}  // namespace

#endif

namespace {

// Reading is asked for to find a torn last line; a file that may be
// appended to but not read is appended to all the same.
// Whether it is a regular file is told by ending_of, which looks at the
// file anyway, rather than by one more call to the system for each test.
DiskFile open_for_appending_without_waiting(const char* path, int& error) {
    const DiskFile file = open_without_waiting(path, READING | WRITING, true, error);
    return file == NO_DISK_FILE && error == EACCES ? open_without_waiting(path, WRITING, true, error) : file;
}

FileEnding ending_of_file(DiskFile file) {
    FileEnding ending{0, -1, false};
#ifdef _WIN32
    ending.length = length_of_file(file);
#else
    ending.length = length_of_regular_file(file, ending.error);
#endif
    if (ending.error == 0 && ending.length > 0) {
        char last = 0;
        std::size_t got = 0;
        ending.torn = read_at(file, ending.length - 1, &last, 1, got) == 0 && got == 1 && last != '\n';
    }
    return ending;
}

std::optional<FileEnd> read_file_end(const char* path, char* buffer, std::size_t capacity) {
    int error = 0;
    const DiskFile file = open_regular(path, READING, false, error);
    if (file == NO_DISK_FILE) {
        return std::nullopt;
    }
    const std::int64_t length = length_of_file(file);
    const auto wanted = static_cast<std::int64_t>(capacity);
    const bool from_start = length <= wanted;
    std::size_t got = 0;
    const bool read = length >= 0 && read_at(file, from_start ? 0 : length - wanted, buffer, capacity, got) == 0;
    close_file(file);
    return read ? std::optional<FileEnd>(FileEnd{got, from_start}) : std::nullopt;
}

int read_whole_file(const char* path, std::size_t limit, std::string& contents) {
    int error = 0;
    const DiskFile file = open_regular(path, READING, false, error);
    if (file == NO_DISK_FILE) {
        return error;
    }
    // One byte more than the limit tells a file too long.
    contents.resize(limit + 1);
    std::size_t got = 0;
    error = read_at(file, 0, contents.data(), contents.size(), got);
    close_file(file);
    contents.resize(got);
    return error != 0 ? error : got > limit ? FILE_TOO_LONG : 0;
}

}  // namespace

#ifdef _WIN32

namespace {

class SystemDisk : public DiskInterface {
public:
    DiskFile open_for_appending(const char* path, int& error) override {
        return open_for_appending_without_waiting(path, error);
    }

    LockAttempt try_lock(DiskFile file) override {
        OVERLAPPED at = at_offset(LOCK_BYTE);
        if (LockFileEx(handle_of(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            return LockAttempt::granted;
        }
        return GetLastError() == ERROR_LOCK_VIOLATION ? LockAttempt::busy : LockAttempt::unsupported;
    }

    void unlock(DiskFile file) override {
        OVERLAPPED at = at_offset(LOCK_BYTE);
        UnlockFileEx(handle_of(file), 0, 1, 0, &at);
    }

    std::int64_t length_of(DiskFile file) override { return length_of_file(file); }

    FileEnding ending_of(DiskFile file) override { return ending_of_file(file); }

    // The offset of all ones writes at the end of the file in the same step,
    // as a handle opened for appending alone would.
    DiskWrite write(DiskFile file, const char* data, std::size_t length) override {
        DWORD written = 0;
        const DWORD asked = length > 0x40000000 ? 0x40000000 : static_cast<DWORD>(length);
        OVERLAPPED at_end{};
        at_end.Offset = 0xFFFFFFFF;
        at_end.OffsetHigh = 0xFFFFFFFF;
        if (!WriteFile(handle_of(file), data, asked, &written, &at_end)) {
            return {0, errno_of(GetLastError())};
        }
        return {written, 0};
    }

    int sync(DiskFile file) override { return FlushFileBuffers(handle_of(file)) ? 0 : errno_of(GetLastError()); }

    int cut_to(DiskFile file, std::int64_t length) override {
        FILE_END_OF_FILE_INFO end{};
        end.EndOfFile.QuadPart = length;
        return SetFileInformationByHandle(handle_of(file), FileEndOfFileInfo, &end, sizeof end)
                   ? 0
                   : errno_of(GetLastError());
    }

    void close(DiskFile file) override { close_file(file); }

    bool pause_milliseconds(int milliseconds) override {
        if (interrupt_cannot_wait_long()) {
            return false;
        }
        Sleep(static_cast<DWORD>(milliseconds));
        return true;
    }

    std::optional<FileEnd> read_end(const char* path, char* buffer, std::size_t capacity) override {
        return read_file_end(path, buffer, capacity);
    }

    int read_whole(const char* path, std::size_t limit, std::string& contents) override {
        return read_whole_file(path, limit, contents);
    }

    DiskFile open_for_reading(const char* path, int& error) override { return open_to_read(path, error); }

    bool is_regular(DiskFile file) override { return is_regular_file(file); }

    std::optional<FileIdentity> identity_of(const char* path) override { return ::identity_of(std::string(path)); }

    bool names_a_stream(const char* path) override { return ::names_a_stream(std::string(path)); }

    DiskRead read(DiskFile file, std::int64_t offset, char* buffer, std::size_t length) override {
        return read_some(file, offset, buffer, length);
    }
};

}  // namespace

#else

namespace {

bool set_lock(DiskFile file, short type) {
    struct flock byte {};
    byte.l_type = type;
    byte.l_whence = SEEK_SET;
    byte.l_start = static_cast<off_t>(LOCK_BYTE);
    byte.l_len = 1;
    return fcntl(descriptor_of(file), F_SETLK, &byte) == 0;
}

class SystemDisk : public DiskInterface {
public:
    DiskFile open_for_appending(const char* path, int& error) override {
        return open_for_appending_without_waiting(path, error);
    }

    LockAttempt try_lock(DiskFile file) override {
        if (set_lock(file, F_WRLCK)) {
            return LockAttempt::granted;
        }
        return errno == EACCES || errno == EAGAIN || errno == EINTR ? LockAttempt::busy : LockAttempt::unsupported;
    }

    void unlock(DiskFile file) override { set_lock(file, F_UNLCK); }

    std::int64_t length_of(DiskFile file) override { return length_of_file(file); }

    FileEnding ending_of(DiskFile file) override { return ending_of_file(file); }

    DiskWrite write(DiskFile file, const char* data, std::size_t length) override {
        const ssize_t written = ::write(descriptor_of(file), data, length);
        if (written < 0) {
            return {0, errno};
        }
        return {static_cast<std::size_t>(written), 0};
    }

    // Where fdatasync is missing, as on macOS, F_FULLFSYNC reaches the disk
    // itself rather than its cache.
    int sync(DiskFile file) override {
#if defined(QUORVIL_HAVE_FDATASYNC)
        const int result = fdatasync(descriptor_of(file));
#elif defined(F_FULLFSYNC)
        const int result = fcntl(descriptor_of(file), F_FULLFSYNC);
#else
        const int result = fsync(descriptor_of(file));
#endif
        return result == 0 ? 0 : errno;
    }

    int cut_to(DiskFile file, std::int64_t length) override {
        int result;
        do {
            result = ftruncate(descriptor_of(file), static_cast<off_t>(length));
        } while (result != 0 && errno == EINTR);
        return result == 0 ? 0 : errno;
    }

    void close(DiskFile file) override { close_file(file); }

    bool pause_milliseconds(int milliseconds) override {
        const timespec pause{0, milliseconds * 1000000L};
        nanosleep(&pause, nullptr);
        return !interrupt_cannot_wait_long();
    }

    std::optional<FileEnd> read_end(const char* path, char* buffer, std::size_t capacity) override {
        return read_file_end(path, buffer, capacity);
    }

    int read_whole(const char* path, std::size_t limit, std::string& contents) override {
        return read_whole_file(path, limit, contents);
    }

    DiskFile open_for_reading(const char* path, int& error) override { return open_to_read(path, error); }

    bool is_regular(DiskFile file) override { return is_regular_file(file); }

    std::optional<FileIdentity> identity_of(const char* path) override { return ::identity_of(std::string(path)); }

    bool names_a_stream(const char* path) override { return ::names_a_stream(std::string(path)); }

    DiskRead read(DiskFile file, std::int64_t offset, char* buffer, std::size_t length) override {
        return read_some(file, offset, buffer, length);
    }
};

}  // namespace

#endif

namespace {

SystemDisk the_system_disk;

}  // namespace

DiskInterface& system_disk() { return the_system_disk; }
