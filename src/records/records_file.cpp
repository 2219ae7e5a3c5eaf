#include "records/records_file.h"

#include "records/records_platform.h"

namespace {

constexpr int LOCK_POLL_MS = 5;

// True when the lock was granted; false when it could not be had in time or
// the file system has none.
bool take_lock(RecordsFile file) {
    const std::int64_t deadline = monotonic_milliseconds() + LOCK_PATIENCE_MS;
    for (;;) {
        const LockAttempt attempt = try_lock(file);
        if (attempt != LockAttempt::busy) {
            return attempt == LockAttempt::granted;
        }
        if (monotonic_milliseconds() >= deadline) {
            return false;
        }
        pause_milliseconds(LOCK_POLL_MS);
    }
}

}  // namespace

void append_records_block(const char* path, const char* text, std::size_t length) {
    const RecordsFile file = open_for_appending(path);
    if (file == NO_RECORDS_FILE) {
        return;
    }
    const bool locked = take_lock(file);
    write_text(file, text, length);
    flush_to_disk(file);
    if (locked) {
        unlock(file);
    }
    close_records_file(file);
}
