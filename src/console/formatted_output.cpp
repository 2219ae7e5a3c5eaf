#include "console/formatted_output.h"

#include <cstdarg>

void print(std::FILE* output, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(output, format, arguments);
    va_end(arguments);
}
