#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// The file system as the records append and the review list need it: one interface, so that
// tests can put in its place a disk that fails the way real ones seldom do
// on cue. Errors are errno numbers on every platform.

using DiskFile = std::intptr_t;
constexpr DiskFile NO_DISK_FILE = -1;

enum class LockAttempt { granted, busy, unsupported };

// What one write call took: a count of bytes, which may fall short of what
// was asked, or an error (EINTR for a call to be made again).
struct DiskWrite {
    std::size_t count;
    int error;
};

// The end of a file read into a buffer: how many bytes, and whether they
// begin the file.
struct FileEnd {
    std::size_t length;
    bool from_start;
};

class DiskInterface {
public:
    // Opens for appending at the operating system's level, so that every
    // write lands at the end of the file even when others append to it too.
    virtual DiskFile open_for_appending(const char* path, int& error) = 0;
    // One try at the exclusive lock on LOCK_BYTE, the byte that drills
    // sharing the file take turns on.
    virtual LockAttempt try_lock(DiskFile file) = 0;
    virtual void unlock(DiskFile file) = 0;
    virtual DiskWrite write(DiskFile file, const char* data, std::size_t length) = 0;
    // Waits until what was written is on the disk; 0 or the error.
    virtual int sync(DiskFile file) = 0;
    virtual void close(DiskFile file) = 0;
    virtual void pause_milliseconds(int milliseconds) = 0;
    // Reads at most `capacity` bytes from the end of a file; none where it
    // cannot be opened or read.
    virtual std::optional<FileEnd> read_end(const char* path, char* buffer, std::size_t capacity) = 0;

protected:
    ~DiskInterface() = default;
};

// One byte far past any records, the same on every platform: locks are
// mandatory on Windows and over SMB, so a lock on the records themselves
// would refuse the write of a drill that gave up waiting.
constexpr std::int64_t LOCK_BYTE = std::int64_t{1} << 62;

#ifdef _WIN32
constexpr bool TEXT_LINES_END_WITH_CR_LF = true;
#else
constexpr bool TEXT_LINES_END_WITH_CR_LF = false;
#endif

// The machine's own file system.
DiskInterface& system_disk();
