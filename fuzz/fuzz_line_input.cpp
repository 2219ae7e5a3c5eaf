// Arbitrary bytes as typed input: every line read is terminated, holds at
// most 255 characters and no line feed, and the end leaves the buffer alone.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/line_input.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::FILE* typed = fmemopen(bytes.data(), bytes.size(), "r");
    if (typed == nullptr) {
        return 0;
    }
    LineInput input{typed};
    char buffer[LINE_CAPACITY];
    std::size_t lines = 0;
    for (;;) {
        std::memset(buffer, 'S', sizeof buffer);
        buffer[LINE_CAPACITY - 1] = '\0';
        if (!read_line(input, buffer)) {
            if (std::strspn(buffer, "S") != LINE_CAPACITY - 1) {
                std::abort();
            }
            break;
        }
        const void* terminator = std::memchr(buffer, '\0', sizeof buffer);
        if (terminator == nullptr || std::strchr(buffer, '\n') != nullptr || ++lines > size) {
            std::abort();
        }
    }
    // End of input is final.
    if (read_line(input, buffer)) {
        std::abort();
    }
    std::fclose(typed);
    return 0;
}
