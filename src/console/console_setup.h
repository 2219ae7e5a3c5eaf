#pragma once

// Settles the buffering of standard output before the first write: on a
// console every write shows at once, so every prompt is on the screen before
// the drill waits; to a file or a pipe, output goes out in blocks.
void set_up_console();
