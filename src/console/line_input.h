#pragma once

#include <cstddef>
#include <cstdio>

constexpr int LINE_CAPACITY = 256;

// A stream of typed lines, read by nothing else. Once it has ended it stays
// ended, even where the stream itself would deliver more, as a terminal does
// after Ctrl-D. What waits in `prompts` is written out before the input is
// waited for.
struct LineInput {
    std::FILE* file;
    std::FILE* prompts = nullptr;
    bool ended = false;
    char bytes[16384] = {};
    std::size_t next = 0;
    std::size_t length = 0;
};

// Reads the next line of input into buffer without its line end, at most
// LINE_CAPACITY - 1 bytes; the rest of a longer line is dropped, and with it
// a UTF-8 character the cut would split.
// CR LF ends a line as LF does, and Ctrl-Z drops the rest of its line, or
// ends input when it comes first on a line. Returns false at end of input,
// which is final, and then leaves buffer as it was.
bool read_line(LineInput& input, char (&buffer)[LINE_CAPACITY]);
