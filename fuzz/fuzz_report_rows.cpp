// Arbitrary bytes as a records file, or as an answers file where the first
// line has an answer's fields: the report's rows are well formed.

#include <cstddef>
#include <string>

#include "format_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    require_well_formed_rows(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
