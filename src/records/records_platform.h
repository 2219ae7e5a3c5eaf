#pragma once

#include <cstddef>
#include <cstdint>

// What differs between the platforms in appending to the records file.

// An open file, or NO_RECORDS_FILE.
using RecordsFile = std::intptr_t;
constexpr RecordsFile NO_RECORDS_FILE = -1;

// Opens a file for appending at the operating system's level, so that every
// write lands at the end of the file even when others append to it too.
RecordsFile open_for_appending(const char* path);

enum class LockAttempt { granted, busy, unsupported };

// One try at the exclusive lock that drills sharing the file take turns on.
LockAttempt try_lock(RecordsFile file);
void unlock(RecordsFile file);

// Writes text in one call where the system takes it whole; on Windows each
// line feed goes out as CR LF.
void write_text(RecordsFile file, const char* text, std::size_t length);

// Waits until what was written is on the disk.
void flush_to_disk(RecordsFile file);

void close_records_file(RecordsFile file);

// A clock that only moves forward, whatever is done to the time of day.
std::int64_t monotonic_milliseconds();

void pause_milliseconds(int milliseconds);
