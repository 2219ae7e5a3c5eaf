#include "records/block_writer.h"

#include <cstdio>

#include "build_config.h"
#include "records/block_format.h"

// Writes the nine lines into text, terminated, and returns their length;
// none, with nothing to be written, where they do not fit.
std::optional<std::size_t> format_records_block(const RecordsBlock& block, char* text, std::size_t capacity) {
    const int length =
        std::snprintf(text, capacity, BLOCK_FORMAT.data(), PUBLISHER_ADDRESS, block.student_name, block.end_stamp,
                      block.start_stamp, block.elapsed_time, block.problems, block.factor_low, block.factor_bound,
                      block.correct_count, block.problems, block.percent, block.grade_text, block.score);
    // snprintf returns the length it needed; one equal to capacity has already lost its last
    // character to the terminator.
    if (length < 0 || static_cast<std::size_t>(length) >= capacity) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(length);
}
