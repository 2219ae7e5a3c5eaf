#pragma once

// Settles the buffering of standard output before the first write: on a
// console every write shows at once and input first flushes pending output;
// to a file or a pipe, output goes out in blocks.
void set_up_console();
