#pragma once

#include <cstddef>

#include "platform/disk_interface.h"

// A text to append to a file, made ready in place for the platform and the file's end.
struct FileText {
    const char* path;
    char* text;
    std::size_t length;
    std::size_t capacity;
};

// The room a text of `lines` lines needs beyond its own bytes.
constexpr std::size_t append_room(std::size_t lines) { return lines + 2; }

// What became of one text: on the disk, or kept from it by `error`.
struct AppendOutcome {
    int error = 0;
    bool may_hold_part = false;
};

// Appends each text to its file, in turn, all under one lock taken in turn with other drills.
void append_to_files(DiskInterface& disk, const FileText* texts, std::size_t count, AppendOutcome* outcomes);

constexpr int LOCK_WAIT_MS = 5;
constexpr int LOCK_WAITS = 2000;
