#pragma once

#include <cstddef>
#include <cstdio>

constexpr int LINE_CAPACITY = 256;

// A stream of typed lines, read by nothing else, that stays ended once it ends.
struct LineInput {
    std::FILE* file;
    std::FILE* prompts = nullptr;
    bool ended = false;
    char bytes[16384] = {};
    std::size_t next = 0;
    std::size_t length = 0;
};

// Reads the next typed line into buffer without its line end; false at the end of input.
bool read_line(LineInput& input, char (&buffer)[LINE_CAPACITY]);
