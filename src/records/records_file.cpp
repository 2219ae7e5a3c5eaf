#include "records/records_file.h"

#include <algorithm>
#include <cerrno>

namespace {

// True when the lock was granted; false when it could not be had in time or
// the file system has none.
bool take_lock(DiskInterface& disk, DiskFile file) {
    for (int waits = 0;; ++waits) {
        const LockAttempt attempt = disk.try_lock(file);
        if (attempt != LockAttempt::busy) {
            return attempt == LockAttempt::granted;
        }
        if (waits == LOCK_WAITS) {
            return false;
        }
        disk.pause_milliseconds(LOCK_WAIT_MS);
    }
}

// Widens each line feed to CR LF from the end, so nothing is moved twice;
// the new length, or none where the buffer is too small.
std::optional<std::size_t> with_cr_lf(char* text, std::size_t length, std::size_t capacity) {
    const std::size_t widened = length + static_cast<std::size_t>(std::count(text, text + length, '\n'));
    if (widened > capacity) {
        return std::nullopt;
    }
    for (std::size_t from = length, to = widened; from > 0;) {
        const char c = text[--from];
        text[--to] = c;
        if (c == '\n') {
            text[--to] = '\r';
        }
    }
    return widened;
}

std::optional<int> write_whole(DiskInterface& disk, DiskFile file, const char* text, std::size_t length) {
    while (length > 0) {
        const DiskWrite written = disk.write(file, text, length);
        if (written.error == EINTR) {
            continue;
        }
        if (written.error != 0) {
            return written.error;
        }
        if (written.count == 0) {
            return EIO;
        }
        text += written.count;
        length -= written.count;
    }
    return std::nullopt;
}

// Appends one text; the first file that opens takes the lock and is kept
// open, holding it, until every text is written.
std::optional<int> append_whole(DiskInterface& disk, const FileText& file_text, DiskFile& lock_holder) {
    std::size_t length = file_text.length;
    if (TEXT_LINES_END_WITH_CR_LF) {
        const std::optional<std::size_t> widened = with_cr_lf(file_text.text, length, file_text.capacity);
        if (!widened) {
            return ENOMEM;
        }
        length = *widened;
    }
    int error = 0;
    const DiskFile file = disk.open_for_appending(file_text.path, error);
    if (file == NO_DISK_FILE) {
        return error;
    }
    const bool holds_lock = lock_holder == NO_DISK_FILE && take_lock(disk, file);
    std::optional<int> failure = write_whole(disk, file, file_text.text, length);
    if (!failure) {
        if (const int sync_error = disk.sync(file); sync_error != 0) {
            failure = sync_error;
        }
    }
    if (holds_lock) {
        lock_holder = file;
    } else {
        disk.close(file);
    }
    return failure;
}

}  // namespace

void append_to_files(DiskInterface& disk, const FileText* texts, std::size_t count, std::optional<int>* errors) {
    DiskFile lock_holder = NO_DISK_FILE;
    for (std::size_t i = 0; i < count; ++i) {
        errors[i] = append_whole(disk, texts[i], lock_holder);
    }
    if (lock_holder != NO_DISK_FILE) {
        disk.unlock(lock_holder);
        disk.close(lock_holder);
    }
}
