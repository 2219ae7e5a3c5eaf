// A book of students' facts, merged from the pieces of a file in any order
// and then finished: each student's tests sorted and each once.

#include "report/class/student_facts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t ANSWERS_A_TEST = 4;
// Of a student's tests, how many a piece of the file holds.
constexpr std::int64_t TESTS_A_PIECE = 5;

AnswerRecord answer_to(std::int64_t test, std::int64_t number) {
    AnswerRecord answer;
    answer.left = static_cast<std::int32_t>(2 + number);
    answer.right = static_cast<std::int32_t>(3 + test % 7);
    answer.answer = answer.left * answer.right;
    answer.given = answer.answer;
    answer.was_right = true;
    answer.tenths = 10 + test % 40;
    return answer;
}

// The student's tests, in pieces of a few each, the last test of a piece
// going on into the next, as a test cut by a piece's end does.
std::vector<StudentFacts> pieces_of(const std::string& name, std::int64_t tests) {
    std::vector<StudentFacts> pieces;
    for (std::int64_t first = 0; first < tests; first += TESTS_A_PIECE) {
        StudentFacts& piece = pieces.emplace_back();
        const std::int64_t last = std::min(tests - 1, first + TESTS_A_PIECE);
        for (std::int64_t test = first; test <= last; ++test) {
            const std::int64_t answers = test == last && last + 1 < tests ? 1 : ANSWERS_A_TEST;
            for (std::int64_t number = test == first && first > 0 ? 1 : 0; number < answers; ++number) {
                piece.add(answer_to(test, number), name, 60 * test);
            }
        }
    }
    return pieces;
}

}  // namespace

// Few students or many, and many answers or few, each finished student
// holds every test once in time order, and its facts every answer. A
// large book is finished on several threads, each taking a few students
// at a time; one student of far more tests than the rest shares a turn.
TEST(StudentFacts, AFinishedBookHoldsEachStudentsTestsOnceInTimeOrder) {
    struct Case {
        std::size_t students;
        std::int64_t tests;
    };
    for (const Case& book_case : {Case{1, 3}, Case{3, 40}, Case{17, 2000}, Case{700, 60}}) {
        FactBook book;
        std::mt19937 draw(static_cast<std::mt19937::result_type>(book_case.students));
        for (std::size_t student = 0; student < book_case.students; ++student) {
            const std::string name = "student " + std::to_string(student);
            const std::int64_t tests = student == 1 ? 20 * book_case.tests : book_case.tests;
            std::vector<StudentFacts> pieces = pieces_of(name, tests);
            std::shuffle(pieces.begin(), pieces.end(), draw);
            for (StudentFacts& piece : pieces) {
                book[name].merge(std::move(piece));
            }
        }
        finish_fact_book(book);
        for (const auto& [name, facts] : book) {
            const std::int64_t tests = name == "student 1" ? 20 * book_case.tests : book_case.tests;
            std::vector<std::int64_t> expected;
            for (std::int64_t test = 0; test < tests; ++test) {
                expected.push_back(60 * test);
            }
            EXPECT_EQ(facts.tests_answered, expected) << book_case.students << " students, " << name;
            std::int64_t asked = 0;
            for (const auto& [fact, tally] : facts.facts.entries()) {
                asked += tally.asked();
            }
            EXPECT_EQ(asked, tests * ANSWERS_A_TEST) << book_case.students << " students, " << name;
        }
    }
}
