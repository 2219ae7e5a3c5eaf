#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "records/answers_reader.h"
#include "records/block_reader.h"

// What tells a test or a test's answers from every other: a 128-bit hash of
// all it holds.
struct Fingerprint {
    std::uint64_t high;
    std::uint64_t low;
    bool operator==(const Fingerprint& other) const { return high == other.high && low == other.low; }
};

struct FingerprintHash {
    std::size_t operator()(const Fingerprint& print) const { return static_cast<std::size_t>(print.low); }
};

Fingerprint fingerprint_of(const TestRecord& test);
// The test an answer belongs to: its student's name and its start.
Fingerprint fingerprint_of_test_of(const AnswerRecord& answer);

// An answer seen in a file: its test and its number there.
struct AnswerSighting {
    Fingerprint test;
    std::int32_t number;
    bool operator==(const AnswerSighting& other) const { return test == other.test && number == other.number; }
};

struct AnswerSightingHash {
    std::size_t operator()(const AnswerSighting& answer) const {
        return static_cast<std::size_t>(answer.test.low) ^ static_cast<std::size_t>(answer.number);
    }
};

// The tests and answers of the files read so far, so that one read again
// from another file, as from a copy made later of a growing file, counts
// once. Within one file every test counts.
class ReadBefore {
public:
    // The earlier file that held the test or the answer, if any.
    std::optional<std::size_t> file_with(const Fingerprint& test) const;
    std::optional<std::size_t> file_with(const AnswerSighting& answer) const;

    void add(const std::vector<Fingerprint>& tests, std::size_t file);
    void add(const std::vector<AnswerSighting>& answers, std::size_t file);

private:
    struct AnswersOfTest {
        std::size_t file;          // the first that held any of them
        std::uint64_t numbers[2];  // a bit for each problem number, 1 to 100
    };

    std::unordered_map<Fingerprint, std::size_t, FingerprintHash> tests_;
    std::unordered_map<Fingerprint, AnswersOfTest, FingerprintHash> answers_;
};
