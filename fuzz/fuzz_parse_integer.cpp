// parse_integer against the C library's reading of the same text: the same
// texts hold an integer, and where strtoll does not overflow the value is
// its remainder modulo 2^32.

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/integer_input.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto parsed = parse_integer(text.c_str());
    char* end = nullptr;
    errno = 0;
    const long long expected = std::strtoll(text.c_str(), &end, 10);
    const bool found = end != text.c_str();
    if (parsed.has_value() != found) {
        std::abort();
    }
    if (found && errno != ERANGE &&
        *parsed != static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<unsigned long long>(expected)))) {
        std::abort();
    }
    return 0;
}
