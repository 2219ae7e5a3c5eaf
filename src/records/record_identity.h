#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "records/answers_format.h"
#include "records/answers_reader.h"
#include "records/block_reader.h"

// What tells a record from every other, so that one read again from another file counts once.

struct Fingerprint {
    std::uint64_t high;
    std::uint64_t low;
    bool operator==(const Fingerprint& other) const { return high == other.high && low == other.low; }
    bool operator!=(const Fingerprint& other) const { return !(*this == other); }
};

struct FingerprintHash {
    std::size_t operator()(const Fingerprint& print) const { return static_cast<std::size_t>(print.low); }
};

Fingerprint fingerprint_of(const TestRecord& test);

// The answers of one test: the lines of one name and one start.
class AnswersGroup {
public:
    // Whether an answer belongs to the group begun, or begins another.
    bool holds(const AnswerRecord& answer) const;
    void begin(const AnswerRecord& first);
    const std::string& name() const { return name_; }
    const std::optional<LocalTime>& start() const { return start_; }
    // The name and start alone.
    Fingerprint test() const { return test_; }
    // The print of a group of this name and start with these lines.
    static Fingerprint print_of(const Fingerprint& test, const AnswerLine* lines, std::size_t count);

private:
    std::string name_;
    std::optional<LocalTime> start_;
    Fingerprint test_{0, 0};
};
