#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "records/local_time.h"

// One problem of a test as read back from its line of the answers file.
struct AnswerRecord {
    std::string student_name;             // unescaped
    std::optional<LocalTime> start_time;  // none for the unknown stamp
    std::int32_t number = 0;
    std::int32_t left = 0;  // the question: left, the operation, right
    char operation = '*';
    std::int32_t right = 0;
    std::int32_t answer = 0;
    std::optional<std::int32_t> given;
    bool was_right = false;
    std::int64_t tenths = 0;  // of a second
    bool for_review = false;  // drawn from the facts the student was to review
    // The stamp last read into start_time, so that the next line's need not be read again.
    std::string stamp_text;
};

// Whether a line has the fields of an answers line: what tells an answers file from a records file.
bool has_answer_fields(std::string_view line);

// Reads the start of an answers line; false where it has none that could be read.
bool read_answer_start(std::string_view line, AnswerRecord& record);

// Reads the name of an answers line, unescaped; false where it has none that could be read.
bool read_answer_name(std::string_view line, std::string& name);

// Reads an answers line into record; none when it is what the drill writes, else the fault.
const char* read_answer_line(std::string_view line, AnswerRecord& record);
