#include "report/class/student_facts.h"

#include <algorithm>
#include <thread>

#include "report/threads/thread_crew.h"

void StudentFacts::add(const AnswerRecord& answer, std::string_view spelling, std::int64_t start_seconds) {
    ++answers;
    // The name is copied again only when the leading spelling changes.
    if (spellings.add(spelling)) {
        name = spellings.most_used();
    }
    facts[fact_of(answer)].add(answer.was_right, is_sign_slip(answer), answer.tenths);
    if (answer.for_review) {
        // A start not yet in the map begins with both counts at zero.
        auto& [asked, right] = review_by_test[start_seconds];
        ++asked;
        right += answer.was_right ? 1 : 0;
    }
    // A test's answers come together.
    if (tests_answered.empty() || tests_answered.back() != start_seconds) {
        tests_answered.push_back(start_seconds);
    }
}

void StudentFacts::merge(StudentFacts&& other) {
    if (other.answers == 0) {
        return;
    }
    if (answers == 0) {
        *this = std::move(other);
        return;
    }
    answers += other.answers;
    if (spellings.merge(other.spellings)) {
        name = spellings.most_used();
    }
    facts.merge(std::move(other.facts));
    tests_answered.insert(tests_answered.end(), other.tests_answered.begin(), other.tests_answered.end());
    for (const auto& [start, counts] : other.review_by_test) {
        auto& [asked, right] = review_by_test[start];
        asked += counts.first;
        right += counts.second;
    }
}

void StudentFacts::finish() {
    facts.finish();
    std::sort(tests_answered.begin(), tests_answered.end());
    // unique drops only equal neighbours, hence the sort before it.
    tests_answered.erase(std::unique(tests_answered.begin(), tests_answered.end()), tests_answered.end());
}

void merge_fact_books(FactBook& into, FactBook&& from) {
    for (auto& [key, student] : from) {
        // A student new to the book starts empty here and takes over the counts by the same merge.
        into[key].merge(std::move(student));
    }
}

namespace {

// A book of fewer answers is finished on the one thread: starting others would cost more.
constexpr std::int64_t FEWEST_ANSWERS_SHARED = 100000;
constexpr unsigned MOST_FINISHING_THREADS = 16;
// Of the students, the share a thread takes at a time: a few for each.
constexpr std::size_t SHARES_A_THREAD = 4;

}  // namespace

// Each student's tests come from the pieces in any order and are sorted
// here: those of a large book on several threads, a few students at a time.
void finish_fact_book(FactBook& book) {
    std::vector<StudentFacts*> students;
    students.reserve(book.size());
    std::int64_t answers = 0;
    for (auto& entry : book) {
        students.push_back(&entry.second);
        answers += entry.second.answers;
    }
    const std::size_t threads =
        answers < FEWEST_ANSWERS_SHARED
            ? 1
            : std::min<std::size_t>(std::clamp(std::thread::hardware_concurrency(), 1U, MOST_FINISHING_THREADS),
                                    students.size());
    const std::size_t taken = std::max<std::size_t>(1, students.size() / (threads * SHARES_A_THREAD));
    run_jobs((students.size() + taken - 1) / taken, static_cast<unsigned>(threads), [&](std::size_t take) {
        for (std::size_t i = take * taken; i < std::min((take + 1) * taken, students.size()); ++i) {
            students[i]->finish();
        }
    });
}
