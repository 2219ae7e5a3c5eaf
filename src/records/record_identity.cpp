// What tells a record from every other, so that one read again from another
// file, as from a copy made later of a growing file, counts once: a 128-bit
// hash of all it holds. A test is known by all its figures; a test's
// answers by its name, its start and every one of its lines, together, as
// two tests of one name may start in one second on two computers and draw
// the same problems.

#include "records/record_identity.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint64_t HIGH_START = 0xCBF29CE484222325ULL;
constexpr std::uint64_t LOW_START = 0x84222325CBF29CE4ULL;

// Two 64-bit hashes of the same bytes, taken eight at a time, each with
// its own rotation and odd multiplier and a final mix.
class Hasher {
public:
    Hasher() = default;
    Hasher(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    void add(std::string_view bytes) {
        add_number(static_cast<std::int64_t>(bytes.size()));
        // The length told, the last word's padding is no byte of it.
        for (std::size_t at = 0; at < bytes.size(); at += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes.data() + at, std::min(sizeof word, bytes.size() - at));
            add_word(word);
        }
    }

    void add_number(std::int64_t value) { add_word(static_cast<std::uint64_t>(value)); }

    // The second number tells a missing time from one whose seconds happen to be -1.
    void add_time(const std::optional<LocalTime>& time) {
        add_number(time ? wall_clock_seconds(*time) : -1);
        add_number(time ? 1 : 0);
    }

    Fingerprint result() const { return {mixed(high_), mixed(low_)}; }

private:
    void add_word(std::uint64_t word) {
        high_ = (rotated(high_, 23) ^ word) * 0x9FB21C651E98DF25ULL;
        low_ = (rotated(low_, 41) ^ word) * 0x9E3779B97F4A7C15ULL;
    }

    static std::uint64_t rotated(std::uint64_t value, int bits) { return value << bits | value >> (64 - bits); }

    // Multiplying carries differences only towards the higher bits; the shifts bring them back
    // down, which matters as FingerprintHash uses the low half.
    static std::uint64_t mixed(std::uint64_t value) {
        value ^= value >> 30;
        value *= 0xBF58476D1CE4E5B9ULL;
        value ^= value >> 27;
        value *= 0x94D049BB133111EBULL;
        return value ^ (value >> 31);
    }

    std::uint64_t high_ = HIGH_START;
    std::uint64_t low_ = LOW_START;
};

}  // namespace

Fingerprint fingerprint_of(const TestRecord& test) {
    Hasher hasher;
    hasher.add(test.student_name);
    hasher.add_time(test.end_time);
    hasher.add_time(test.start_time);
    hasher.add_number(test.elapsed.digits);
    hasher.add_number(test.elapsed.exponent);
    for (const std::int32_t figure :
         {test.problems, test.factor_low, test.factor_bound, test.correct_count, test.percent, test.score}) {
        hasher.add_number(figure);
    }
    hasher.add(test.grade_text);
    return hasher.result();
}

namespace {

// Every field of a line, as the drill wrote it.
void add_line(Hasher& hasher, const AnswerLine& line) {
    for (const std::int64_t field :
         {std::int64_t{line.number}, std::int64_t{line.left}, std::int64_t{line.operation}, std::int64_t{line.right},
          std::int64_t{line.answer}, std::int64_t{line.has_given}, std::int64_t{line.given},
          std::int64_t{line.was_right}, line.tenths, std::int64_t{line.for_review}}) {
        hasher.add_number(field);
    }
}

}  // namespace

bool AnswersGroup::holds(const AnswerRecord& answer) const {
    return answer.student_name == name_ && answer.start_time.has_value() == start_.has_value() &&
           (!start_ || same_wall_clock(*answer.start_time, *start_));
}

void AnswersGroup::begin(const AnswerRecord& first) {
    name_ = first.student_name;
    start_ = first.start_time;
    Hasher hasher;
    hasher.add(name_);
    hasher.add_time(start_);
    test_ = hasher.result();
}

// Gives what begin(), add() for each line in the same order and print() would give, without
// needing the name or start.
Fingerprint AnswersGroup::print_of(const Fingerprint& test, const AnswerLine* lines, std::size_t count) {
    Hasher hasher(test.high, test.low);
    for (std::size_t i = 0; i < count; ++i) {
        add_line(hasher, lines[i]);
    }
    return hasher.result();
}
