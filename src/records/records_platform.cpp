#include "records/records_platform.h"

#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

HANDLE handle_of(RecordsFile file) { return reinterpret_cast<HANDLE>(file); }

// Windows locks are mandatory, so drills take turns on one byte far past any
// records rather than on the records themselves, which a drill that gave up
// waiting must still be able to write.
OVERLAPPED lock_byte() {
    OVERLAPPED at{};
    at.OffsetHigh = 0x40000000;
    return at;
}

bool write_whole(HANDLE file, const char* text, DWORD length) {
    while (length > 0) {
        DWORD written = 0;
        if (!WriteFile(file, text, length, &written, nullptr) || written == 0) {
            return false;
        }
        text += written;
        length -= written;
    }
    return true;
}

}  // namespace

// FILE_APPEND_DATA without FILE_WRITE_DATA makes every write land at the end
// of the file in the same step. Reading is asked for only because locking
// needs it; a file that may be appended to but not read is appended unlocked.
RecordsFile open_for_appending(const char* path) {
    constexpr DWORD SHARING = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA | FILE_READ_DATA | SYNCHRONIZE, SHARING, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        file = CreateFileA(path, FILE_APPEND_DATA | SYNCHRONIZE, SHARING, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    }
    return file == INVALID_HANDLE_VALUE ? NO_RECORDS_FILE : reinterpret_cast<RecordsFile>(file);
}

LockAttempt try_lock(RecordsFile file) {
    OVERLAPPED at = lock_byte();
    if (LockFileEx(handle_of(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        return LockAttempt::granted;
    }
    return GetLastError() == ERROR_LOCK_VIOLATION ? LockAttempt::busy : LockAttempt::unsupported;
}

void unlock(RecordsFile file) {
    OVERLAPPED at = lock_byte();
    UnlockFileEx(handle_of(file), 0, 1, 0, &at);
}

// The block goes out with CR LF line ends in one write; a text too long to
// convert at once, which the drill never writes, goes out in pieces.
void write_text(RecordsFile file, const char* text, std::size_t length) {
    constexpr std::size_t PIECE = 4096;
    char converted[2 * PIECE];
    while (length > 0) {
        DWORD used = 0;
        std::size_t taken = 0;
        for (; taken < length && taken < PIECE; ++taken) {
            if (text[taken] == '\n') {
                converted[used++] = '\r';
            }
            converted[used++] = text[taken];
        }
        if (!write_whole(handle_of(file), converted, used)) {
            return;
        }
        text += taken;
        length -= taken;
    }
}

void flush_to_disk(RecordsFile file) { FlushFileBuffers(handle_of(file)); }

void close_records_file(RecordsFile file) { CloseHandle(handle_of(file)); }

std::int64_t monotonic_milliseconds() { return static_cast<std::int64_t>(GetTickCount64()); }

void pause_milliseconds(int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }

#else

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

namespace {

int descriptor_of(RecordsFile file) { return static_cast<int>(file); }

// The whole file, so that any other program's lock on it counts.
bool set_lock(RecordsFile file, short type) {
    struct flock whole_file {};
    whole_file.l_type = type;
    whole_file.l_whence = SEEK_SET;
    return fcntl(descriptor_of(file), F_SETLK, &whole_file) == 0;
}

}  // namespace

// O_APPEND moves to the end and writes in one step, on NFS too as far as
// the lock keeps others away.
RecordsFile open_for_appending(const char* path) {
    int file;
    do {
        file = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    } while (file < 0 && errno == EINTR);
    return file < 0 ? NO_RECORDS_FILE : file;
}

LockAttempt try_lock(RecordsFile file) {
    if (set_lock(file, F_WRLCK)) {
        return LockAttempt::granted;
    }
    return errno == EACCES || errno == EAGAIN || errno == EINTR ? LockAttempt::busy : LockAttempt::unsupported;
}

void unlock(RecordsFile file) { set_lock(file, F_UNLCK); }

void write_text(RecordsFile file, const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(descriptor_of(file), text, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

void flush_to_disk(RecordsFile file) { fdatasync(descriptor_of(file)); }

void close_records_file(RecordsFile file) { close(descriptor_of(file)); }

std::int64_t monotonic_milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void pause_milliseconds(int milliseconds) {
    const timespec pause{0, milliseconds * 1000000L};
    nanosleep(&pause, nullptr);
}

#endif
