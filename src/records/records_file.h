#pragma once

#include <cstddef>
#include <optional>

#include "platform/disk_interface.h"

// Appends text to a file as one write, taking turns with other drills on
// the same file, possibly on other computers, and puts it on the disk
// before returning. Waiting for the lock ends after LOCK_WAITS waits of
// LOCK_WAIT_MS, counted rather than timed so that a clock held still cannot
// stretch it, and then the text is written without the lock rather than
// lost. The text's line feeds become the platform's line ends in place, so
// the buffer holds `capacity` bytes, room for a CR before each of them.
// Returns the error that kept the text from the disk, or none.
std::optional<int> append_to_file(DiskInterface& disk, const char* path, char* text, std::size_t length,
                                  std::size_t capacity);

// A text to append to a file, in a buffer of `capacity` bytes.
struct FileText {
    const char* path;
    char* text;
    std::size_t length;
    std::size_t capacity;
};

// Appends each text to its file in turn, all under the lock of the first
// file that opens, so that what belongs together is written together; the
// error that kept each from the disk, or none, goes to `errors`.
void append_to_files(DiskInterface& disk, const FileText* texts, std::size_t count, std::optional<int>* errors);

constexpr int LOCK_WAIT_MS = 5;
constexpr int LOCK_WAITS = 2000;
