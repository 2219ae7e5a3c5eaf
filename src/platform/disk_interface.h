#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The file system as the programs need it, behind one interface that tests replace.

using DiskFile = std::intptr_t;
constexpr DiskFile NO_DISK_FILE = -1;

// A pipe, a device or the like, which the drill never waits on.
constexpr int NOT_A_REGULAR_FILE = -1;
// A file larger than its reader takes.
constexpr int FILE_TOO_LONG = -2;

// What tells one file from another, whatever names lead to it.
struct FileIdentity {
    std::uint64_t device;
    std::uint64_t index;
    bool operator==(const FileIdentity& other) const { return device == other.device && index == other.index; }
};

// What an error says: "No space left on device", "not a regular file".
const char* disk_error_text(int error);

enum class LockAttempt { granted, busy, unsupported };

// What one write call took: a count of bytes, maybe short, or an error (EINTR: call again).
struct DiskWrite {
    std::size_t count;
    int error;
};

// What one read call took: a count of bytes, 0 at the end, or an error.
struct DiskRead {
    std::size_t count;
    int error;
};

// Where a read takes the next bytes of a file, as a pipe gives them.
constexpr std::int64_t NEXT_BYTES = -1;

// Where a file opened for appending ends.
struct FileEnding {
    int error;            // NOT_A_REGULAR_FILE for a pipe, a device or the like
    std::int64_t length;  // -1 where it cannot be told
    bool torn;            // its last byte is there to be read and is no line feed
};

// The end of a file read into a buffer: how many bytes, and whether they begin the file.
struct FileEnd {
    std::size_t length;
    bool from_start;
};

class DiskInterface {
public:
    // Opens a regular file, made where missing, for appending without waiting; else an error.
    virtual DiskFile open_for_appending(const char* path, int& error) = 0;
    // One try at the exclusive lock on LOCK_BYTE, which drills sharing the file take turns on.
    virtual LockAttempt try_lock(DiskFile file) = 0;
    virtual void unlock(DiskFile file) = 0;
    // The file's length in bytes, or -1 where it cannot be told.
    virtual std::int64_t length_of(DiskFile file) = 0;
    // Where a file opened for appending ends, and whether it is no regular file after all.
    virtual FileEnding ending_of(DiskFile file) = 0;
    virtual DiskWrite write(DiskFile file, const char* data, std::size_t length) = 0;
    // Waits until what was written is on the disk; 0 or the error.
    virtual int sync(DiskFile file) = 0;
    // Cuts the file back to `length` bytes; 0 or the error.
    virtual int cut_to(DiskFile file, std::int64_t length) = 0;
    virtual void close(DiskFile file) = 0;
    // Pauses; false, at once, where the system is about to end the program.
    virtual bool pause_milliseconds(int milliseconds) = 0;
    // Reads at most `capacity` bytes from the end of a regular file; none where it cannot.
    virtual std::optional<FileEnd> read_end(const char* path, char* buffer, std::size_t capacity) = 0;
    // Reads a whole regular file of at most `limit` bytes; 0 or the error.
    virtual int read_whole(const char* path, std::size_t limit, std::string& contents) = 0;

    // Opens a file to be read: a regular file, or a pipe or device named as one.
    virtual DiskFile open_for_reading(const char* path, int& error) = 0;
    // Whether the file's bytes can be read at any offset, and its length told.
    virtual bool is_regular(DiskFile file) = 0;
    // Reads at most `length` bytes at `offset`, or where the file stands at NEXT_BYTES.
    virtual DiskRead read(DiskFile file, std::int64_t offset, char* buffer, std::size_t length) = 0;
    // Which file a path leads to; none where there is none.
    virtual std::optional<FileIdentity> identity_of(const char* path) = 0;
    // Whether a path leads to a pipe, a device or the like, whose bytes are gone once read.
    virtual bool names_a_stream(const char* path) = 0;

protected:
    ~DiskInterface() = default;
};

// One byte far past any records, where the drills take turns: a lock on the records would refuse writes.
constexpr std::int64_t LOCK_BYTE = std::int64_t{1} << 62;

#ifdef _WIN32
constexpr bool TEXT_LINES_END_WITH_CR_LF = true;
#else
constexpr bool TEXT_LINES_END_WITH_CR_LF = false;
#endif

// The machine's own file system.
DiskInterface& system_disk();
