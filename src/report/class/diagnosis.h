#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/fact_history.h"
#include "report/class/student_facts.h"
#include "report/class/student_summary.h"

// A test's problems drawn for review, and how many of them were right.
struct ReviewedTest {
    std::int64_t start_seconds;
    std::int64_t asked;
    std::int64_t right;
};

// The word every view uses for a state: missed, slow or fluent.
const char* state_word(FactState state);

// A fact as a student, or the class, answered it, and where it stands now.
struct FactRow {
    Fact fact;
    FactState state;
    FactCounts counts;
    std::int64_t practising = 0;  // students with it on their review list
};

// A fact that needed review and was forgiven since, in the test that started then.
struct ForgivenFact {
    std::size_t fact;  // an index into the facts
    std::int64_t start_seconds;
};

// What the answers tell of a student or of the class.
struct Diagnosis {
    std::string name;            // as most recently recorded; empty for the class
    std::vector<FactRow> facts;  // every fact answered, multiplication first
    // Indices into facts: the review list today; for the class, those most students have to practise.
    std::vector<std::size_t> to_practise;
    std::size_t to_practise_count = 0;  // of the whole list, where the facts kept are fewer
    // Indices into facts: those with sign slips, most first.
    std::vector<std::size_t> sign_slipped;
    // Most recently forgiven first.
    std::vector<ForgivenFact> forgiven;
    // Each test with problems drawn for review, in time order.
    std::vector<ReviewedTest> reviewed_tests;
    FactCounts multiplication;  // every answer of each operation
    FactCounts division;
    std::int64_t tests_answered = 0;
    std::int64_t tests_not_diagnosed = 0;  // recorded before answers were kept
    // For the class: the students with answers, and the largest factor most of them practise.
    std::int64_t students = 0;
    std::uint32_t usual_bound = 0;
};

// Which of two facts a class needs more: more students to practise it, then more often wrong.
bool class_needs_more(const FactRow& a, const FactRow& b);
// Which of two facts a student needs more: missed, then slow, then more wrong answers.
bool student_needs_more(const FactRow& a, const FactRow& b);
// Facts in the order of need, of a student's or of the class's.
void sort_by_need(std::vector<const FactRow*>& rows, bool of_a_student);

// What a student's answers tell at a glance: wrong answers, sign slips, facts to practise.
struct AnswersTold {
    std::int64_t wrong = 0;
    std::int64_t sign_slips = 0;
    std::size_t to_practise = 0;
};

// Every student who has tests or answers, by name, each diagnosed only when asked for.
class StudentDiagnoses {
public:
    StudentDiagnoses(const FactBook& facts, const FactHistory& history, const StudentBook& students);

    std::size_t size() const { return students_.size(); }
    const std::string& name_of(std::size_t index) const { return *students_[index].name; }
    // The one at `index` in name order.
    Diagnosis diagnose(std::size_t index) const;
    // The one shown by `name`; none where no student is.
    std::optional<Diagnosis> diagnose_named(const std::string& name) const;
    // What the answers of the one shown by `name` tell; none where the student has no answers.
    std::optional<AnswersTold> told_of(const std::string& name) const;

private:
    struct Student {
        const std::string* key;
        const std::string* name;
        const StudentFacts* facts;
        const StudentSummary* summary;
    };
    const Student* named(const std::string& name) const;

    std::vector<Student> students_;
    const FactHistory& history_;
};

// The class, from its students' tallies; with `first_listed`, only the facts each list shows first.
Diagnosis diagnose_class(const FactBook& facts, const FactHistory& history, const StudentBook& students,
                         std::optional<std::size_t> first_listed);
