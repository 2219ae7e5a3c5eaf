#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "records/answers_reader.h"

// A fact: the magnitudes of a product's factors, smaller first, or of a quotient's terms.
struct Fact {
    char operation;  // '*' or '/'
    std::uint32_t left;
    std::uint32_t right;

    bool operator==(const Fact& other) const {
        return operation == other.operation && left == other.left && right == other.right;
    }
};

struct FactHash {
    std::size_t operator()(const Fact& fact) const;
};

// The fact of a question as written: left, the operation, right.
Fact fact_of(char operation, std::int32_t left, std::int32_t right);
inline Fact fact_of(const AnswerRecord& answer) { return fact_of(answer.operation, answer.left, answer.right); }

// Multiplication first, then by the numbers.
bool comes_before(const Fact& a, const Fact& b);

// 7 * 8, 56 / 8.
std::string fact_text(const Fact& fact);
