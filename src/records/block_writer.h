#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "build_config.h"

// The figures of one test as its block in the records file holds them.
struct RecordsBlock {
    const char* student_name;
    const char* end_stamp;  // a time stamp, with its line end
    const char* start_stamp;
    double elapsed_time;
    std::int32_t problems;
    std::int32_t factor_low;  // -factor_bound, or 1 for positive factors
    std::int32_t factor_bound;
    std::int32_t correct_count;
    std::int32_t percent;
    const char* grade_text;
    std::int32_t score;
};

// Room for a block with a name of up to name_length characters.
constexpr std::size_t records_block_capacity(std::size_t name_length) {
    return 512 + sizeof PUBLISHER_ADDRESS + name_length;
}

// Writes the nine lines into text and returns their length; none where they do not fit.
std::optional<std::size_t> format_records_block(const RecordsBlock& block, char* text, std::size_t capacity);
