#pragma once

#include <cstddef>

// Appends a block to the file as one write, taking turns with other drills
// on the same file, possibly on other computers, and puts it on the disk
// before returning. A file that cannot be opened, locked or written is
// passed over in silence: waiting for the lock ends after LOCK_PATIENCE_MS,
// and then the block is written without it rather than lost.
void append_records_block(const char* path, const char* text, std::size_t length);

constexpr int LOCK_PATIENCE_MS = 10000;
