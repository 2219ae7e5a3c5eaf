#pragma once

#include <string>

#include "platform/disk_interface.h"

// The most a class's text file read whole, the settings or the roster, may hold.
constexpr std::size_t TEXT_FILE_LIMIT = 1024 * 1024;

struct TextFile {
    int error = 0;        // of the disk; ENOENT for a file not there
    std::string trouble;  // why it is not read; empty where it is
    std::string text;
};

// `kind` names the file in the trouble: "longer than a roster can be (1 MiB)".
TextFile read_text_file(DiskInterface& disk, const char* path, const char* kind);
