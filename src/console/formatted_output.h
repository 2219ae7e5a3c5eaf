#pragma once

#include <cstdio>

// printf-style formatting straight into the stream's own buffer, allocating nothing.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void print(std::FILE* output, const char* format, ...);
