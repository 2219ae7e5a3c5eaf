#pragma once

#include <cstddef>
#include <cstdint>

// Where a test, an answer or skipped text begins: its line, and its byte offset in the file.
struct TextPlace {
    std::int64_t line;
    std::int64_t offset;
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
