#pragma once

#include <cstddef>
#include <optional>

#include "platform/disk_interface.h"

// A text to append to a file. Its line feeds become the platform's line
// ends in place, so the buffer holds `capacity` bytes, room for a CR before
// each of them.
struct FileText {
    const char* path;
    char* text;
    std::size_t length;
    std::size_t capacity;
};

// Appends each text to its file as one write, in turn, all under the lock
// of the first file that opens, so that what belongs together is written
// together, taking turns with other drills on the same files, possibly on
// other computers; each is on the disk before the next. Waiting for the
// lock ends after LOCK_WAITS waits of LOCK_WAIT_MS, counted rather than
// timed so that a clock held still cannot stretch it, and then the texts
// are written without the lock rather than lost. The error that kept each
// text from the disk, or none, goes to `errors`.
void append_to_files(DiskInterface& disk, const FileText* texts, std::size_t count, std::optional<int>* errors);

constexpr int LOCK_WAIT_MS = 5;
constexpr int LOCK_WAITS = 2000;
