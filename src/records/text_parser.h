#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "records/local_time.h"

// Where a test, an answer or skipped text begins: its line, and its byte offset in the file.
struct TextPlace {
    std::int64_t line;
    std::int64_t offset;
};

// Receives only the start of each test or answer, and where it begins, for a reader that wants only their order.
class StartsSink {
public:
    virtual void take_start(const std::optional<LocalTime>& start, const TextPlace& place) = 0;

protected:
    ~StartsSink() = default;
};

// Splits the bytes of a file, or of a piece of one, into what it holds.
class TextParser {
public:
    virtual ~TextParser() = default;

    virtual void feed(const char* data, std::size_t size) = 0;
    // At the end of the file, a last line without its line end is one still being written.
    virtual void finish(bool at_end_of_file) = 0;
    // The line ends seen so far.
    virtual std::int64_t line_ends() const = 0;
};
