#pragma once

#include <cstddef>

#include "platform/disk_interface.h"

// A text to append to a file. It is made ready in place: its line feeds
// become the platform's line ends, and a line end goes before it where the
// file's last line is torn, so the buffer holds `capacity` bytes, with
// append_room() beyond the text.
struct FileText {
    const char* path;
    char* text;
    std::size_t length;
    std::size_t capacity;
};

// The room a text of `lines` lines needs beyond its own bytes: a carriage
// return before each line feed, and a line end before it.
constexpr std::size_t append_room(std::size_t lines) { return lines + 2; }

// What became of one text: on the disk, or kept from it by `error`. A text
// that failed is cut back out of the file while the lock is held; where it
// could not be, the file may hold part of it.
struct AppendOutcome {
    int error = 0;
    bool may_hold_part = false;
};

// Appends each text to its file as one write, in turn, all under the lock
// of the first file that opens, so that what belongs together is written
// together, taking turns with other drills on the same files, possibly on
// other computers; each is on the disk before the next. A file whose last
// line has no line end, as a crash or an editor leaves it, gets one first,
// so that its torn line stays a line of its own. Waiting for the lock ends
// after LOCK_WAITS waits of LOCK_WAIT_MS, counted rather than timed so that
// a clock held still cannot stretch it, or sooner where the system is about
// to end the drill; the texts are then written without the lock rather
// than lost. What became of each text goes to `outcomes`.
void append_to_files(DiskInterface& disk, const FileText* texts, std::size_t count, AppendOutcome* outcomes);

constexpr int LOCK_WAIT_MS = 5;
constexpr int LOCK_WAITS = 2000;
