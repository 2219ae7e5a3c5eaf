#include "report/class/student_facts.h"

#include <algorithm>

void StudentFacts::add(const AnswerRecord& answer, std::string_view spelling, std::int64_t start_seconds) {
    ++answers;
    if (spellings.add(spelling)) {
        name = spellings.most_used();
    }
    facts[fact_of(answer)].add(answer.was_right, is_sign_slip(answer), answer.tenths);
    if (answer.for_review) {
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
    tests_answered.erase(std::unique(tests_answered.begin(), tests_answered.end()), tests_answered.end());
}

void merge_fact_books(FactBook& into, FactBook&& from) {
    for (auto& [key, student] : from) {
        into[key].merge(std::move(student));
    }
}

void finish_fact_book(FactBook& book) {
    for (auto& entry : book) {
        entry.second.finish();
    }
}
