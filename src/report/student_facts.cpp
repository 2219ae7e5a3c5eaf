/*
 * Gathers answers into compact batches and adds these up into a book of students and facts. A
 * batch stores each spelling of a name once and refers to it by index. Finishing the book comes
 * after the last batch.
 */
#include "report/student_facts.h"

#include <algorithm>

void AnswerBatch::add(const std::string& key, const AnswerRecord& answer, const AnswerOrder& order) {
    // A test's answers come together, so the last student is most often the one.
    std::uint32_t student = static_cast<std::uint32_t>(students.size());
    if (!students.empty() && students.back().name == answer.student_name) {
        student = student - 1;
    } else {
        // Inserts the next free index, or finds the one this spelling already has.
        const auto [found, added] = index_by_name_.try_emplace(answer.student_name, student);
        if (added) {
            students.push_back({key, answer.student_name});
        }
        student = found->second;
    }
    entries.push_back({student, fact_of(answer), answer.was_right, is_sign_slip(answer), answer.tenths, order});
}

void add_answers(FactBook& book, AnswerBatch&& batch) {
    std::vector<StudentFacts*> students;
    students.reserve(batch.students.size());
    for (const AnswerBatch::Student& student : batch.students) {
        // Spellings with the same key share one StudentFacts. The pointers survive later
        // insertions, because an unordered_map does not move its elements.
        students.push_back(&book[student.key]);
    }
    for (const AnswerBatch::Entry& entry : batch.entries) {
        StudentFacts& student = *students[entry.student];
        student.facts[entry.fact].add(entry.order, entry.was_right, entry.sign_slip, entry.tenths);
        // The latest answer names the student; on a tie, the one added later does.
        if (student.answers++ == 0 || !comes_before(entry.order, student.name_order)) {
            student.name = batch.students[entry.student].name;
            student.name_order = entry.order;
        }
        if (student.tests_answered.empty() || student.tests_answered.back() != entry.order.start_seconds) {
            student.tests_answered.push_back(entry.order.start_seconds);
        }
    }
}

void finish_fact_book(FactBook& book) {
    for (auto& entry : book) {
        std::vector<std::int64_t>& tests = entry.second.tests_answered;
        // Sorting brings equal starts together, which std::unique needs.
        std::sort(tests.begin(), tests.end());
        tests.erase(std::unique(tests.begin(), tests.end()), tests.end());
    }
}
