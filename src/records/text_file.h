#pragma once

#include <string>

#include "platform/disk_interface.h"

// One of the class's text files read whole: the settings, the roster. Each
// is a regular file of UTF-8 text of at most TEXT_FILE_LIMIT bytes, a
// leading byte-order mark left out.
constexpr std::size_t TEXT_FILE_LIMIT = 1024 * 1024;

struct TextFile {
    int error = 0;        // of the disk; ENOENT for a file not there
    std::string trouble;  // why it is not read; empty where it is
    std::string text;
};

// `kind` names the file in the trouble: "longer than a roster can be (1 MiB)".
TextFile read_text_file(DiskInterface& disk, const char* path, const char* kind);
