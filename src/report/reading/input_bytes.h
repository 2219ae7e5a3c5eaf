#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/disk_interface.h"

// The bytes of a file the report reads: through the disk by its name, or a stream it holds.
class InputBytes {
public:
    InputBytes(DiskInterface& disk, const std::string& name);
    explicit InputBytes(std::FILE* stream) : stream_(stream) {}
    ~InputBytes();
    InputBytes(const InputBytes&) = delete;
    InputBytes& operator=(const InputBytes&) = delete;

    // 0 where the file opened, else why not.
    int open_error() const { return open_error_; }
    // The length of a regular file; none for a stream.
    std::optional<std::int64_t> size() const { return size_; }
    // The next bytes; a count of 0 at the end.
    DiskRead read(char* buffer, std::size_t length);
    // The bytes at `offset` of a regular file or a stream that can seek, as many as there are up to `length`.
    DiskRead read_at(std::int64_t offset, char* buffer, std::size_t length);

private:
    DiskInterface* disk_ = nullptr;
    DiskFile file_ = NO_DISK_FILE;
    std::FILE* stream_ = nullptr;
    int open_error_ = 0;
    std::optional<std::int64_t> size_;
};
