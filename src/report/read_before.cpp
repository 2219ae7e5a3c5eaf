/*
 * Remembers which tests and answers earlier files held, by hashes instead of the records
 * themselves. The fingerprint functions feed a record's fields in a fixed order to a Hasher, and
 * ReadBefore maps the results to file indexes. Lookups change nothing, so a caller has to add a
 * file's tests and answers itself, after looking them up if its own are not to be found.
 */
#include "report/read_before.h"

namespace {

// Two 64-bit hashes of the same bytes, each made of an FNV-1a pass and a
// final mix, with different starting points and primes.
class Hasher {
public:
    void add(std::string_view bytes) {
        // The length goes first so that neighbouring texts cannot run together: "ab" then "c"
        // hashes unlike "a" then "bc".
        add_number(static_cast<std::int64_t>(bytes.size()));
        for (const char c : bytes) {
            add_byte(static_cast<unsigned char>(c));
        }
    }

    void add_number(std::int64_t value) {
        for (int shift = 0; shift < 64; shift += 8) {
            // Lowest byte first, by shifts on an unsigned value, so the hash does not depend on
            // the machine's byte order.
            add_byte(static_cast<unsigned char>(static_cast<std::uint64_t>(value) >> shift));
        }
    }

    Fingerprint result() const { return {mixed(high_), mixed(low_)}; }

private:
    void add_byte(unsigned char byte) {
        high_ = (high_ ^ byte) * 0x100000001B3ULL;
        low_ = (low_ ^ byte) * 0x9E3779B97F4A7C15ULL;
    }

    static std::uint64_t mixed(std::uint64_t value) {
        value ^= value >> 30;
        value *= 0xBF58476D1CE4E5B9ULL;
        value ^= value >> 27;
        value *= 0x94D049BB133111EBULL;
        return value ^ (value >> 31);
    }

    std::uint64_t high_ = 0xCBF29CE484222325ULL;
    std::uint64_t low_ = 0x84222325CBF29CE4ULL;
};

void add_time(Hasher& hasher, const std::optional<LocalTime>& time) {
    hasher.add_number(time ? wall_clock_seconds(*time) : -1);
    // The flag keeps a missing time apart from a real one whose seconds come to -1.
    hasher.add_number(time ? 1 : 0);
}

bool has_number(const std::uint64_t (&numbers)[2], std::int32_t number) {
    // Number 70 is bit 6 of the second word. Numbers must lie in 0 to 127, since nothing here
    // checks them.
    return (numbers[number / 64] >> (number % 64) & 1) != 0;
}

}  // namespace

Fingerprint fingerprint_of(const TestRecord& test) {
    Hasher hasher;
    hasher.add(test.student_name);
    add_time(hasher, test.end_time);
    add_time(hasher, test.start_time);
    hasher.add_number(test.elapsed.digits);
    hasher.add_number(test.elapsed.exponent);
    for (const std::int32_t figure :
         {test.problems, test.factor_low, test.factor_bound, test.correct_count, test.percent, test.score}) {
        hasher.add_number(figure);
    }
    hasher.add(test.grade_text);
    return hasher.result();
}

// Only name and start go in, so all answers of one test share this print. It is not comparable
// with that of a TestRecord, which hashes more.
Fingerprint fingerprint_of_test_of(const AnswerRecord& answer) {
    Hasher hasher;
    hasher.add(answer.student_name);
    add_time(hasher, answer.start_time);
    return hasher.result();
}

std::optional<std::size_t> ReadBefore::file_with(const Fingerprint& test) const {
    const auto found = tests_.find(test);
    return found != tests_.end() ? std::optional<std::size_t>(found->second) : std::nullopt;
}

std::optional<std::size_t> ReadBefore::file_with(const AnswerSighting& answer) const {
    const auto found = answers_.find(answer.test);
    if (found == answers_.end() || !has_number(found->second.numbers, answer.number)) {
        return std::nullopt;
    }
    return found->second.file;
}

void ReadBefore::add(const std::vector<Fingerprint>& tests, std::size_t file) {
    for (const Fingerprint& test : tests) {
        // emplace leaves an existing entry alone, so the first file to hold a test stays the one
        // reported.
        tests_.emplace(test, file);
    }
}

void ReadBefore::add(const std::vector<AnswerSighting>& answers, std::size_t file) {
    for (const AnswerSighting& answer : answers) {
        // A later file adds its numbers to the entry but does not replace the file, so the first
        // one is reported for all of them.
        AnswersOfTest& seen = answers_.try_emplace(answer.test, AnswersOfTest{file, {0, 0}}).first->second;
        seen.numbers[answer.number / 64] |= std::uint64_t{1} << (answer.number % 64);
    }
}
