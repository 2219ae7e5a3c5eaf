// printf-style formatting straight into the stream's own buffer: each text
// is formatted once, with its exact format literal, and nothing is
// allocated.

#include "console/formatted_output.h"

#include <cstdarg>

#include "platform/console_mode.h"

namespace {

constexpr int LONGEST_CONSOLE_TEXT = 2048;

}  // namespace

// A text for a Windows console is formatted first, so that it can go out as
// UTF-16; anywhere else it is formatted straight into the stream.
void print(std::FILE* output, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    va_copy(again, arguments);
    char text[LONGEST_CONSOLE_TEXT];
    const int length = CONSOLE_NEEDS_WIDE_TEXT ? std::vsnprintf(text, sizeof text, format, arguments) : -1;
    if (length < 0 || length >= LONGEST_CONSOLE_TEXT ||
        !write_to_console(output, text, static_cast<std::size_t>(length))) {
        std::vfprintf(output, format, again);
    }
    va_end(again);
    va_end(arguments);
}
