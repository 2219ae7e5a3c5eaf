/*
 * Keeps a running summary of each student's tests, so that pieces of files read apart can be
 * joined without going back to the tests. TestGatherer::take adds one test at a time to a piece's
 * summaries, and merge_books joins books student by student. Tests may arrive in any order, so
 * what counts as last or recent is decided by OrderKey, a start with its read order. Points are
 * only appended, so order_points belongs after the last merge, and by_name needs names and roster
 * places set first.
 */
#include "report/class/student_summary.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "records/ascii.h"
#include "records/local_time.h"

namespace {

// The lowest 64-bit value, so that the running maximum in RecentAnswers::history gives way to any
// known start.
constexpr std::int64_t UNKNOWN_START = std::numeric_limits<std::int64_t>::min();

bool before_by_name(const StudentSummary* a, const StudentSummary* b) {
    if (a->roster_place != b->roster_place) {
        return a->roster_place < b->roster_place;
    }
    return name_comes_before(a->name, b->name);
}

void keep_earliest(std::optional<std::int32_t>& kept, const std::optional<std::int32_t>& day) {
    if (day && (!kept || *day < *kept)) {
        kept = day;
    }
}

void keep_latest(std::optional<std::int32_t>& kept, const std::optional<std::int32_t>& day) {
    if (day && (!kept || *day > *kept)) {
        kept = day;
    }
}

}  // namespace

// Names sorted as a class list has them: letters A to Z alike in either
// case, then by the bytes.
bool name_comes_before(const std::string& a, const std::string& b) {
    // Compared as unsigned, so bytes above 127, as in UTF-8 letters, come after ASCII whether or
    // not char is signed.
    const auto fold_less = [](char x, char y) {
        return static_cast<unsigned char>(ascii_lower(x)) < static_cast<unsigned char>(ascii_lower(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), fold_less)) {
        return true;
    }
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), fold_less)) {
        return false;
    }
    // Reached only when the names differ at most in case: "Anna" comes before "anna", as 'A' is 65
    // and 'a' is 97.
    return a < b;
}

// Where a test or an answer was read: the file's index among those read, in
// the top 16 bits, and its offset in the file below, so that it orders them
// as they were read.
std::uint64_t read_order_at(std::size_t file_index, std::int64_t offset) {
    // The offset must be from 0 to below 2^48, or it would spill into the file's bits. File 2 at
    // offset 100 gives 2 * 2^48 + 100, above any offset in file 1.
    return static_cast<std::uint64_t>(file_index) << 48 | static_cast<std::uint64_t>(offset);
}

std::size_t file_index_of(std::uint64_t read_order) { return static_cast<std::size_t>(read_order >> 48); }

bool start_is_known(const OrderKey& key) { return key.start_seconds != UNKNOWN_START; }

std::int64_t start_seconds_of(const std::optional<LocalTime>& start) {
    return start ? wall_clock_seconds(*start) : UNKNOWN_START;
}

OrderKey order_key(const TestRecord& test, std::uint64_t read_order) {
    return {start_seconds_of(test.start_time), read_order};
}

void StudentSummary::add(const TestRecord& test, std::string_view spelling, const OrderKey& key, bool keep_point) {
    const bool first = tests == 0;
    ++tests;
    if (spellings.add(spelling)) {
        name = spellings.most_used();
    }
    if (test.start_time) {
        const auto day =
            static_cast<std::int32_t>(day_number(test.start_time->year, test.start_time->month, test.start_time->day));
        keep_earliest(first_day, day);
        keep_latest(last_day, day);
    }
    // A test read later but started earlier leaves the last result alone; on equal keys the newer
    // arrival wins.
    if (first || !comes_before(key, last_key)) {
        last_key = key;
        last_percent = test.percent;
        // copy returns how many characters it wrote, at most one less than the array holds, so the
        // terminator always fits and a long grade is cut.
        last_grade[test.grade_text.copy(last_grade, sizeof last_grade - 1)] = '\0';
        last_factor_bound = test.factor_bound;
    }
    // The first test sets both bests outright, so they never compete with the fields' starting
    // values.
    best_percent = first ? test.percent : std::max(best_percent, test.percent);
    best_score = first ? test.score : std::max(best_score, test.score);
    percent_sum += test.percent;
    correct_sum += test.correct_count;
    problems_sum += test.problems;
    elapsed_sum.add(test.elapsed);
    add_recent(key, test.percent);
    if (keep_point) {
        TestPoint point{key,
                        test.elapsed,
                        test.factor_low,
                        test.factor_bound,
                        test.correct_count,
                        test.problems,
                        test.percent,
                        test.score,
                        {}};
        test.grade_text.copy(point.grade_text, sizeof point.grade_text - 1);
        points.push_back(point);
    }
}

void StudentSummary::add_recent(const OrderKey& key, std::int32_t percent) {
    // Tests mostly come in order, so the newest is mostly put last.
    auto at = recent.end();
    while (at != recent.begin() && comes_before(key, (at - 1)->first)) {
        --at;
    }
    if (recent.size() == TREND_LENGTH) {
        if (at == recent.begin()) {
            return;
        }
        // The list is full, so the oldest drops out and those before the new test's place move
        // down one. With room for three, keys 1, 3, 5 and a new 4 become 3, 4, 5.
        std::move(recent.begin() + 1, at, recent.begin());
        *(at - 1) = {key, percent};
        return;
    }
    recent.insert(at, {key, percent});
}

void StudentSummary::merge(StudentSummary&& other) {
    // Comes before the check for tests, as a summary gathered for spellings only has none.
    if (spellings.merge(other.spellings)) {
        name = spellings.most_used();
    }
    if (other.tests == 0) {
        return;
    }
    if (tests == 0) {
        // The spellings here already hold both sides' counts, so they go into `other` first, or
        // the move of the whole would lose this side's.
        other.spellings = std::move(spellings);
        other.name = std::move(name);
        *this = std::move(other);
        return;
    }
    tests += other.tests;
    keep_earliest(first_day, other.first_day);
    keep_latest(last_day, other.last_day);
    if (comes_before(last_key, other.last_key)) {
        last_key = other.last_key;
        last_percent = other.last_percent;
        std::copy(std::begin(other.last_grade), std::end(other.last_grade), std::begin(last_grade));
        last_factor_bound = other.last_factor_bound;
    }
    best_percent = std::max(best_percent, other.best_percent);
    best_score = std::max(best_score, other.best_score);
    percent_sum += other.percent_sum;
    correct_sum += other.correct_sum;
    problems_sum += other.problems_sum;
    elapsed_sum.add(other.elapsed_sum);
    for (const auto& [key, percent] : other.recent) {
        add_recent(key, percent);
    }
    points.insert(points.end(), other.points.begin(), other.points.end());
    starts.insert(starts.end(), other.starts.begin(), other.starts.end());
}

double StudentSummary::mean_percent() const {
    // A student put in from the roster alone has no tests, and gets 0 instead of a division by
    // zero.
    return tests == 0 ? 0.0 : static_cast<double>(percent_sum) / static_cast<double>(tests);
}

void StudentSummary::order_points() {
    std::stable_sort(points.begin(), points.end(),
                     [](const TestPoint& a, const TestPoint& b) { return comes_before(a.key, b.key); });
}

void merge_books(StudentBook& into, StudentBook&& from) {
    for (auto& [key, summary] : from) {
        // A key new to `into` starts as an empty summary, which merge fills by moving.
        into[key].merge(std::move(summary));
    }
}

// The summaries in the roster's order, then the others sorted by name:
// letters A to Z alike in either case, then by the bytes.
std::vector<const StudentSummary*> by_name(const StudentBook& book) {
    std::vector<const StudentSummary*> sorted;
    sorted.reserve(book.size());
    for (const auto& entry : book) {
        // The pointers lead into the book, which must outlive the list.
        sorted.push_back(&entry.second);
    }
    std::sort(sorted.begin(), sorted.end(), before_by_name);
    return sorted;
}
