/*
 * Turns tallies of facts into lists of what to practise, for each student and then for the class.
 * A student's answers and tests are paired by key, and the class is built from the students'
 * finished diagnoses. Both ways end in the same finishing step, which orders the facts, judges
 * each and fills lists of indices into them. The fact book must be finished beforehand, since the
 * starts of answered tests are searched as a sorted list.
 */
#include "report/diagnosis.h"

#include <algorithm>

namespace {

// Missed first, most often wrong first; then slow, slowest first.
bool practise_before(const FactRow& a, const FactRow& b) {
    if (a.state != b.state) {
        return a.state == FactState::missed;
    }
    if (a.state == FactState::missed) {
        return a.tally.wrong != b.tally.wrong ? a.tally.wrong > b.tally.wrong : a.tally.asked > b.tally.asked;
    }
    return a.tally.times.median_hundredths() > b.tally.times.median_hundredths();
}

void finish(Diagnosis& diagnosis, std::int64_t fluent_tenths) {
    // Sorted before any list is filled: the lists hold indices into facts, and moving a row later
    // would leave them pointing at another. It also gives the order in which the stable sorts
    // below leave ties.
    std::sort(diagnosis.facts.begin(), diagnosis.facts.end(),
              [](const FactRow& a, const FactRow& b) { return comes_before(a.fact, b.fact); });
    for (std::size_t i = 0; i < diagnosis.facts.size(); ++i) {
        FactRow& row = diagnosis.facts[i];
        // The state held until now is only a filler; the tally and the limit decide it here.
        row.state = row.tally.state(fluent_tenths);
        (row.fact.operation == '*' ? diagnosis.multiplication : diagnosis.division).merge(row.tally);
        // One fact may be in several lists: one that is not fluent and has sign slips goes into
        // both this list and the next. The forgiven list takes fluent facts only, so it shares
        // none with this one.
        if (row.state != FactState::fluent) {
            diagnosis.to_practise.push_back(i);
        }
        if (row.tally.sign_slips > 0) {
            diagnosis.sign_slipped.push_back(i);
        }
        if (row.state == FactState::fluent && row.tally.forgiven_at()) {
            diagnosis.forgiven.push_back(i);
        }
    }
    // The greatest forgiven_at comes first. Each row listed was seen to have one, so the values
    // can be read without a check.
    std::stable_sort(diagnosis.forgiven.begin(), diagnosis.forgiven.end(), [&](std::size_t a, std::size_t b) {
        return *diagnosis.facts[a].tally.forgiven_at() > *diagnosis.facts[b].tally.forgiven_at();
    });
    std::stable_sort(diagnosis.sign_slipped.begin(), diagnosis.sign_slipped.end(), [&](std::size_t a, std::size_t b) {
        return diagnosis.facts[a].tally.sign_slips > diagnosis.facts[b].tally.sign_slips;
    });
    std::stable_sort(diagnosis.to_practise.begin(), diagnosis.to_practise.end(), [&](std::size_t a, std::size_t b) {
        return practise_before(diagnosis.facts[a], diagnosis.facts[b]);
    });
}

// Tests are matched to answers by start alone: with tests at 100, 200 and 300 and answers at 100
// and 300, the result is 1. Tests that share a start all count as answered once one of them is.
std::int64_t tests_not_answered(const StudentSummary& summary, const std::vector<std::int64_t>& answered) {
    const auto not_answered = [&](std::int64_t start) {
        return !std::binary_search(answered.begin(), answered.end(), start);
    };
    const std::int64_t by_points =
        std::count_if(summary.points.begin(), summary.points.end(),
                      [&](const TestPoint& point) { return not_answered(point.key.start_seconds); });
    // Starts are kept only where points are not, so adding the two counts does not take a test
    // twice.
    return by_points + std::count_if(summary.starts.begin(), summary.starts.end(), not_answered);
}

// Either pointer may be null but not both, as the name comes from the facts when there is no
// summary.
Diagnosis diagnose(const StudentFacts* facts, const StudentSummary* summary, std::int64_t fluent_tenths) {
    static const std::vector<std::int64_t> NONE;
    Diagnosis diagnosis;
    diagnosis.name = summary != nullptr ? summary->name : facts->name;
    if (facts != nullptr) {
        for (const auto& [fact, tally] : facts->facts.entries()) {
            diagnosis.facts.push_back({fact, tally, FactState::fluent});
        }
        diagnosis.tests_answered = static_cast<std::int64_t>(facts->tests_answered.size());
        for (const auto& [start, counts] : facts->review_by_test) {
            diagnosis.reviewed_tests.push_back({start, counts.first, counts.second});
        }
    }
    if (summary != nullptr) {
        // Without answers the empty list is searched, so each of the student's tests counts as not
        // diagnosed.
        diagnosis.tests_not_diagnosed = tests_not_answered(*summary, facts != nullptr ? facts->tests_answered : NONE);
    }
    finish(diagnosis, fluent_tenths);
    return diagnosis;
}

}  // namespace

std::vector<Diagnosis> diagnose_students(const FactBook& facts, const StudentBook& students,
                                         std::int64_t fluent_tenths) {
    std::vector<Diagnosis> diagnoses;
    for (const auto& [key, student] : facts) {
        const auto summary = students.find(key);
        diagnoses.push_back(diagnose(&student, summary != students.end() ? &summary->second : nullptr, fluent_tenths));
    }
    // Students with tests but no answers still get a diagnosis, with no facts in it.
    for (const auto& [key, summary] : students) {
        if (facts.count(key) == 0) {
            diagnoses.push_back(diagnose(nullptr, &summary, fluent_tenths));
        }
    }
    // The books are hash maps with no order of their own, so the names set the order here.
    std::sort(diagnoses.begin(), diagnoses.end(),
              [](const Diagnosis& a, const Diagnosis& b) { return name_comes_before(a.name, b.name); });
    return diagnoses;
}

Diagnosis diagnose_class(const std::vector<Diagnosis>& students, std::int64_t fluent_tenths) {
    FactTable tallies;
    Diagnosis diagnosis;
    for (const Diagnosis& student : students) {
        for (const FactRow& row : student.facts) {
            // Tallies are merged, not the students' states, so a fact is judged for the class on
            // all its answers together: one student's misses can count against a fact that others
            // know well.
            tallies[row.fact].merge(row.tally);
        }
        diagnosis.tests_answered += student.tests_answered;
        diagnosis.tests_not_diagnosed += student.tests_not_diagnosed;
    }
    for (const auto& [fact, tally] : tallies.entries()) {
        diagnosis.facts.push_back({fact, tally, FactState::fluent});
    }
    // Run again because the merged tallies need states and lists of their own; the students'
    // indices refer to their own facts. The class's name and reviewed tests are not filled in.
    finish(diagnosis, fluent_tenths);
    return diagnosis;
}
