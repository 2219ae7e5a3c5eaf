/*
 * Reduces a question to a fact that can be hashed, ordered and printed, ignoring signs and the
 * order of a product's factors.
 */
#include "records/answer_fact.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

// Negates in unsigned arithmetic, so that -2147483648 gives 2147483648 instead of overflowing.
std::uint32_t magnitude(std::int32_t value) {
    return value < 0 ? 0U - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
}

}  // namespace

std::size_t FactHash::operator()(const Fact& fact) const {
    // Each number keeps its own 32 bits, so 56 / 8 and 8 / 56 pack differently.
    const std::uint64_t packed = static_cast<std::uint64_t>(fact.left) << 32 | fact.right;
    return std::hash<std::uint64_t>()(packed * 0x9E3779B97F4A7C15ULL) ^ static_cast<std::size_t>(fact.operation);
}

Fact fact_of(char operation, std::int32_t left_written, std::int32_t right_written) {
    const std::uint32_t left = magnitude(left_written);
    const std::uint32_t right = magnitude(right_written);
    if (operation == '/') {
        // A quotient keeps its order, since dividend and divisor are not interchangeable.
        return {'/', left, right};
    }
    return {'*', std::min(left, right), std::max(left, right)};
}

bool comes_before(const Fact& a, const Fact& b) {
    // '*' sorts before '/'.
    return std::tie(a.operation, a.left, a.right) < std::tie(b.operation, b.left, b.right);
}

std::string fact_text(const Fact& fact) {
    return std::to_string(fact.left) + " " + fact.operation + " " + std::to_string(fact.right);
}
