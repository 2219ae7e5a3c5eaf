// A text to append to a file. It is made ready in place: its line feeds
// become the platform's line ends, and a line end goes before it where the
// file's last line is torn, so the buffer holds `capacity` bytes, with
// append_room() beyond the text.
//
// What became of one text: on the disk, or kept from it by `error`. A text
// that failed is cut back out of the file while the lock is held; where it
// could not be, the file may hold part of it.

#include "records/records_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// True when the lock was granted; false when it could not be had in time or
// the file system has none.
bool take_lock(DiskInterface& disk, DiskFile file) {
    for (int waits = 0;; ++waits) {
        const LockAttempt attempt = disk.try_lock(file);
        if (attempt != LockAttempt::busy) {
            return attempt == LockAttempt::granted;
        }
        if (waits == LOCK_WAITS || !disk.pause_milliseconds(LOCK_WAIT_MS)) {
            return false;
        }
    }
}

constexpr std::size_t line_end_length() { return TEXT_LINES_END_WITH_CR_LF ? 2 : 1; }

// Makes the text ready in place, from the end so that nothing is moved
// twice: each line feed made the platform's line end, and one more line end
// first after a torn line. The new length, or none where the buffer is too
// small.
std::optional<std::size_t> ready_text(const FileText& file_text, bool after_torn_line) {
    const std::size_t line_feeds =
        static_cast<std::size_t>(std::count(file_text.text, file_text.text + file_text.length, '\n'));
    const std::size_t widened = file_text.length + (TEXT_LINES_END_WITH_CR_LF ? line_feeds : 0);
    const std::size_t ready = widened + (after_torn_line ? line_end_length() : 0);
    if (ready > file_text.capacity) {
        return std::nullopt;
    }
    char* text = file_text.text;
    for (std::size_t from = file_text.length, to = ready; from > 0;) {
        const char c = text[--from];
        text[--to] = c;
        if (c == '\n' && TEXT_LINES_END_WITH_CR_LF) {
            text[--to] = '\r';
        }
    }
    if (after_torn_line) {
        std::memcpy(text, TEXT_LINES_END_WITH_CR_LF ? "\r\n" : "\n", line_end_length());
    }
    return ready;
}

// 0, or the error that stopped the writing; `written` counts what went.
int write_whole(DiskInterface& disk, DiskFile file, const char* text, std::size_t length, std::size_t& written) {
    written = 0;
    while (written < length) {
        const DiskWrite write = disk.write(file, text + written, length - written);
        if (write.error == EINTR) {
            continue;
        }
        if (write.error != 0) {
            return write.error;
        }
        if (write.count == 0) {
            return EIO;
        }
        written += write.count;
    }
    return 0;
}

// Whether the file is back at the length it had.
bool taken_back(DiskInterface& disk, DiskFile file, std::int64_t length) {
    if (length < 0 || disk.cut_to(file, length) != 0) {
        return false;
    }
    disk.sync(file);
    return true;
}

// Appends one text; the first file that opens takes the lock and is kept
// open, holding it, until every text is written.
AppendOutcome append_whole(DiskInterface& disk, const FileText& file_text, DiskFile& lock_holder) {
    AppendOutcome outcome;
    const DiskFile file = disk.open_for_appending(file_text.path, outcome.error);
    if (file == NO_DISK_FILE) {
        return outcome;
    }
    const bool holds_lock = lock_holder == NO_DISK_FILE && take_lock(disk, file);
    // Others append only under the lock, so while it is held the file's
    // length is this drill's to restore.
    const bool locked = holds_lock || lock_holder != NO_DISK_FILE;
    const FileEnding ending = disk.ending_of(file);
    if (ending.error != 0) {
        if (holds_lock) {
            disk.unlock(file);
        }
        disk.close(file);
        outcome.error = ending.error;
        return outcome;
    }
    const std::int64_t length_before = ending.length;
    const std::optional<std::size_t> length = ready_text(file_text, ending.torn);
    std::size_t written = 0;
    outcome.error = length ? write_whole(disk, file, file_text.text, *length, written) : ENOMEM;
    if (outcome.error == 0) {
        outcome.error = disk.sync(file);
    }
    if (outcome.error != 0 && written > 0) {
        outcome.may_hold_part = !(locked && taken_back(disk, file, length_before));
    }
    if (holds_lock) {
        lock_holder = file;
    } else {
        disk.close(file);
    }
    return outcome;
}

}  // namespace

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
void append_to_files(DiskInterface& disk, const FileText* texts, std::size_t count, AppendOutcome* outcomes) {
    DiskFile lock_holder = NO_DISK_FILE;
    for (std::size_t i = 0; i < count; ++i) {
        outcomes[i] = append_whole(disk, texts[i], lock_holder);
    }
    if (lock_holder != NO_DISK_FILE) {
        disk.unlock(lock_holder);
        disk.close(lock_holder);
    }
}
