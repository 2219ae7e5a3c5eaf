#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "records/decimal_seconds.h"
#include "records/local_time.h"

// One test as read back from its block. The texts point into the lines read.
struct TestRecord {
    std::string_view student_name;
    std::optional<LocalTime> end_time;  // none where the stamp was unknown
    std::optional<LocalTime> start_time;
    double elapsed_time = 0.0;
    DecimalSeconds elapsed;  // the same time, exactly as written
    std::int32_t problems = 0;
    std::int32_t factor_low = 0;  // -factor_bound, or 1 where factors were positive
    std::int32_t factor_bound = 0;
    std::int32_t correct_count = 0;
    std::int32_t percent = 0;
    std::string_view grade_text;
    std::int32_t score = 0;
};

// A line as read up to its line feed, without the carriage return of a CR LF line end.
std::string_view without_carriage_return(std::string_view line);

// Where the separator begins in a line, or nothing when the line is no separator.
std::optional<std::size_t> find_separator(std::string_view line);

// Whether text could be the start of a separator line still being written.
bool begins_like_separator(std::string_view text);

// Reads line `number` (2 to 9) of a block into record; false when it is not what the drill writes.
bool read_block_line(int number, std::string_view line, TestRecord& record);

// What is wrong with a block whose line `number` (2 to 9) is not what the drill writes.
const char* block_line_fault(int number);
