#include "console/formatted_output.h"

#include <cstdarg>
#include <cstdio>
#include <string>

void print(std::ostream& output, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length > 0) {
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, arguments);
        output.write(text.data(), length);
    }
    va_end(arguments);
}
