#include "console/console_setup.h"

#include <cstdio>

#include "platform/console_mode.h"

namespace {

constexpr std::size_t OUTPUT_BLOCK_SIZE = 16384;

// The C library takes the size only together with a buffer.
char output_block[OUTPUT_BLOCK_SIZE];

}  // namespace

// Settles the buffering of standard output before the first write: on a
// console every write shows at once, so every prompt is on the screen before
// the drill waits; to a file or a pipe, output goes out in blocks.
void set_up_console() {
    read_standard_input_as_bytes();
    if (standard_output_is_console()) {
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    } else {
        std::setvbuf(stdout, output_block, _IOFBF, sizeof output_block);
    }
}
