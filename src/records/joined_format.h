/*
 * Copies the texts one after another into a single array sized from their lengths.
 */
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

// Format texts joined end to end at compile time.
template <std::size_t... LENGTHS>
constexpr std::array<char, (LENGTHS + ...) - sizeof...(LENGTHS) + 1> join_formats(const char (&... parts)[LENGTHS]) {
    // Each length counts a terminator, so "ab" and "c" need 3 + 2 - 2 + 1 = 4; the zero fill
    // supplies the final one, which the loop never copies.
    std::array<char, (LENGTHS + ...) - sizeof...(LENGTHS) + 1> joined{};
    std::size_t at = 0;
    for (const char* part : {static_cast<const char*>(parts)...}) {
        for (; *part != '\0'; ++part) {
            joined[at++] = *part;
        }
    }
    return joined;
}
