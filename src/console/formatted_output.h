#pragma once

#include <ostream>

// printf-style formatting onto a stream, so that every text is written with
// its exact format literal.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void print(std::ostream& output, const char* format, ...);
