#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

// Files the report reads and writes, named in UTF-8 on every platform.

struct ClosingFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenedFile = std::unique_ptr<std::FILE, ClosingFile>;

// fopen with a UTF-8 name; on Windows through the wide-character API, so
// that names outside the code page open too.
OpenedFile open_file(const std::string& name, const char* mode);

// Moves a stream to a byte offset, also past 2 GiB.
bool seek_file(std::FILE* file, std::int64_t offset);

// The size of an open regular file; none for a pipe, a device or the like.
std::optional<std::int64_t> regular_file_size(std::FILE* file);

// What tells one file from another whatever names lead to it: the device
// and inode, or on Windows the volume and file index.
struct FileIdentity {
    std::uint64_t device;
    std::uint64_t index;
    bool operator==(const FileIdentity& other) const { return device == other.device && index == other.index; }
};

std::optional<FileIdentity> identity_of(std::FILE* file);
std::optional<FileIdentity> identity_of(const std::string& name);

// A new file, to be written and read back, that is gone once closed.
OpenedFile temporary_file();

// Whether a name leads to a pipe, a device or the like, whose bytes are gone
// once read and which may not open again as it did.
bool names_a_stream(const std::string& name);
