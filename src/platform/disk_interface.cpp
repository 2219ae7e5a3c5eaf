#include "platform/disk_interface.h"

#include <cerrno>

#include "build_config.h"
#include "platform/file_access.h"

namespace {

// Opened by its UTF-8 name on every platform, as the report opens files.
std::optional<FileEnd> read_file_end(const char* path, char* buffer, std::size_t capacity) {
    const OpenedFile file = open_file(path, "rb");
    if (!file) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> size = regular_file_size(file.get());
    const auto wanted = static_cast<std::int64_t>(capacity);
    const bool from_start = !size || *size <= wanted;
    if (!from_start && !seek_file(file.get(), *size - wanted)) {
        return std::nullopt;
    }
    const std::size_t length = std::fread(buffer, 1, capacity, file.get());
    if (std::ferror(file.get())) {
        return std::nullopt;
    }
    return FileEnd{length, from_start};
}

}  // namespace

#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

HANDLE handle_of(DiskFile file) { return reinterpret_cast<HANDLE>(file); }

OVERLAPPED lock_byte() {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(LOCK_BYTE & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>(LOCK_BYTE >> 32);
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
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        default:
            return EIO;
    }
}

class SystemDisk : public DiskInterface {
public:
    // FILE_APPEND_DATA without FILE_WRITE_DATA makes every write land at the
    // end of the file in the same step. Reading is asked for only because
    // locking needs it; a file that may be appended to but not read is
    // appended unlocked.
    DiskFile open_for_appending(const char* path, int& error) override {
        constexpr DWORD SHARING = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        HANDLE file = CreateFileA(path, FILE_APPEND_DATA | FILE_READ_DATA | SYNCHRONIZE, SHARING, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
            file = CreateFileA(path, FILE_APPEND_DATA | SYNCHRONIZE, SHARING, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        }
        if (file == INVALID_HANDLE_VALUE) {
            error = errno_of(GetLastError());
            return NO_DISK_FILE;
        }
        return reinterpret_cast<DiskFile>(file);
    }

    LockAttempt try_lock(DiskFile file) override {
        OVERLAPPED at = lock_byte();
        if (LockFileEx(handle_of(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            return LockAttempt::granted;
        }
        return GetLastError() == ERROR_LOCK_VIOLATION ? LockAttempt::busy : LockAttempt::unsupported;
    }

    void unlock(DiskFile file) override {
        OVERLAPPED at = lock_byte();
        UnlockFileEx(handle_of(file), 0, 1, 0, &at);
    }

    DiskWrite write(DiskFile file, const char* data, std::size_t length) override {
        DWORD written = 0;
        const DWORD asked = length > 0x40000000 ? 0x40000000 : static_cast<DWORD>(length);
        if (!WriteFile(handle_of(file), data, asked, &written, nullptr)) {
            return {0, errno_of(GetLastError())};
        }
        return {written, 0};
    }

    int sync(DiskFile file) override { return FlushFileBuffers(handle_of(file)) ? 0 : errno_of(GetLastError()); }

    void close(DiskFile file) override { CloseHandle(handle_of(file)); }

    void pause_milliseconds(int milliseconds) override { Sleep(static_cast<DWORD>(milliseconds)); }

    std::optional<FileEnd> read_end(const char* path, char* buffer, std::size_t capacity) override {
        return read_file_end(path, buffer, capacity);
    }
};

}  // namespace

#else

#include <ctime>

#include <fcntl.h>
#include <unistd.h>

namespace {

int descriptor_of(DiskFile file) { return static_cast<int>(file); }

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
    // O_APPEND moves to the end and writes in one step, on NFS too as far as
    // the lock keeps others away.
    DiskFile open_for_appending(const char* path, int& error) override {
        int file;
        do {
            file = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        } while (file < 0 && errno == EINTR);
        error = file < 0 ? errno : 0;
        return file < 0 ? NO_DISK_FILE : file;
    }

    LockAttempt try_lock(DiskFile file) override {
        if (set_lock(file, F_WRLCK)) {
            return LockAttempt::granted;
        }
        return errno == EACCES || errno == EAGAIN || errno == EINTR ? LockAttempt::busy : LockAttempt::unsupported;
    }

    void unlock(DiskFile file) override { set_lock(file, F_UNLCK); }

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

    void close(DiskFile file) override { ::close(descriptor_of(file)); }

    void pause_milliseconds(int milliseconds) override {
        const timespec pause{0, milliseconds * 1000000L};
        nanosleep(&pause, nullptr);
    }

    std::optional<FileEnd> read_end(const char* path, char* buffer, std::size_t capacity) override {
        return read_file_end(path, buffer, capacity);
    }
};

}  // namespace

#endif

namespace {

SystemDisk the_system_disk;

}  // namespace

DiskInterface& system_disk() { return the_system_disk; }
