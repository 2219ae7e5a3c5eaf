#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "records/block_reader.h"
#include "records/grading.h"
#include "report/class/spellings.h"

// Where a test or an answer was read, ordered as read: the file's index, then the offset.
std::uint64_t read_order_at(std::size_t file_index, std::int64_t offset);
std::size_t file_index_of(std::uint64_t read_order);

// Orders tests by their start, those without one first, then by where they were read.
struct OrderKey {
    std::int64_t start_seconds;
    std::uint64_t read_order;
};

inline bool comes_before(const OrderKey& a, const OrderKey& b) {
    return a.start_seconds != b.start_seconds ? a.start_seconds < b.start_seconds : a.read_order < b.read_order;
}

bool start_is_known(const OrderKey& key);

OrderKey order_key(const TestRecord& test, std::uint64_t read_order);

// The seconds that order a start, the least of all where it is not known.
std::int64_t start_seconds_of(const std::optional<LocalTime>& start);

// What the page keeps of each test; its start is the key's.
struct TestPoint {
    OrderKey key;
    DecimalSeconds elapsed;
    std::int32_t factor_low;
    std::int32_t factor_bound;
    std::int32_t correct_count;
    std::int32_t problems;
    std::int32_t percent;
    std::int32_t score;
    char grade_text[3];
};

constexpr std::size_t TREND_LENGTH = 10;
constexpr std::size_t NOT_ON_ROSTER = static_cast<std::size_t>(-1);

// One student's tests, summed up as they are read, merged from pieces in any order.
struct StudentSummary {
    std::string name;  // the one shown
    Spellings spellings;
    std::size_t roster_place = NOT_ON_ROSTER;  // where a roster is given
    bool not_on_roster = false;
    std::int64_t tests = 0;
    // Day numbers, of known starts, whose years have four digits.
    std::optional<std::int32_t> first_day;
    std::optional<std::int32_t> last_day;
    // Where tests are chosen by their day, the last day of any test in the record.
    std::optional<std::int32_t> last_day_in_record;
    OrderKey last_key{};
    std::int32_t last_percent = 0;
    char last_grade[GRADE_TEXT_CAPACITY] = {};
    std::int32_t last_factor_bound = 0;
    std::int32_t best_percent = 0;
    std::int32_t best_score = 0;
    std::int64_t percent_sum = 0;
    std::int64_t correct_sum = 0;
    std::int64_t problems_sum = 0;
    DecimalSum elapsed_sum;
    // The last TREND_LENGTH percentages, oldest first.
    std::vector<std::pair<OrderKey, std::int32_t>> recent;
    std::vector<TestPoint> points;  // only where the page is made
    // Each test's start_seconds, only where answers are diagnosed without the points.
    std::vector<std::int64_t> starts;

    void add(const TestRecord& test, std::string_view spelling, const OrderKey& key, bool keep_point);
    void merge(StudentSummary&& other);
    double mean_percent() const;
    // Sorts the points by time, once every test has been added.
    void order_points();

private:
    void add_recent(const OrderKey& key, std::int32_t percent);
};

// Students by the key their names are told apart by.
using StudentBook = std::unordered_map<std::string, StudentSummary>;

void merge_books(StudentBook& into, StudentBook&& from);

// Names sorted as a class list has them: A to Z alike in either case, then by the bytes.
bool name_comes_before(const std::string& a, const std::string& b);

// The summaries in the roster's order, then the others sorted by name.
std::vector<const StudentSummary*> by_name(const StudentBook& book);
