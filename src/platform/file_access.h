#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/disk_interface.h"

// Files the report reads and writes, named in UTF-8 on every platform.

struct ClosingFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenedFile = std::unique_ptr<std::FILE, ClosingFile>;

// fopen with a UTF-8 name, on every platform.
OpenedFile open_file(const std::string& name, const char* mode);

// Moves a stream to a byte offset, also past 2 GiB.
bool seek_file(std::FILE* file, std::int64_t offset);

// The size of an open regular file; none for a pipe, a device or the like.
std::optional<std::int64_t> regular_file_size(std::FILE* file);

std::optional<FileIdentity> identity_of(std::FILE* file);
// The system's answers behind DiskInterface's identity_of and names_a_stream.
std::optional<FileIdentity> identity_of(const std::string& name);

// A new file, to be written and read back, that is gone once closed.
OpenedFile temporary_file();

bool names_a_stream(const std::string& name);
