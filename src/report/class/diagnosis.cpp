#include "report/class/diagnosis.h"

#include <algorithm>
#include <unordered_map>

#include "records/name_folding.h"

namespace {

// Sorts the facts and finds the lists; `to_practise` is left to the caller.
void finish(Diagnosis& diagnosis) {
    std::sort(diagnosis.facts.begin(), diagnosis.facts.end(),
              [](const FactRow& a, const FactRow& b) { return comes_before(a.fact, b.fact); });
    for (std::size_t i = 0; i < diagnosis.facts.size(); ++i) {
        FactRow& row = diagnosis.facts[i];
        (row.fact.operation == '*' ? diagnosis.multiplication : diagnosis.division).merge(row.tally);
        if (row.tally.sign_slips > 0) {
            diagnosis.sign_slipped.push_back(i);
        }
        if (row.state == FactState::fluent && row.forgiven_at) {
            diagnosis.forgiven.push_back(i);
        }
    }
    std::stable_sort(diagnosis.forgiven.begin(), diagnosis.forgiven.end(), [&](std::size_t a, std::size_t b) {
        return *diagnosis.facts[a].forgiven_at > *diagnosis.facts[b].forgiven_at;
    });
    std::stable_sort(diagnosis.sign_slipped.begin(), diagnosis.sign_slipped.end(), [&](std::size_t a, std::size_t b) {
        return diagnosis.facts[a].tally.sign_slips > diagnosis.facts[b].tally.sign_slips;
    });
}

std::size_t index_of(const Diagnosis& diagnosis, const Fact& fact) {
    const auto found =
        std::lower_bound(diagnosis.facts.begin(), diagnosis.facts.end(), fact,
                         [](const FactRow& row, const Fact& sought) { return comes_before(row.fact, sought); });
    return static_cast<std::size_t>(found - diagnosis.facts.begin());
}

std::int64_t tests_not_answered(const StudentSummary& summary, const std::vector<std::int64_t>& answered) {
    const auto not_answered = [&](std::int64_t start) {
        return !std::binary_search(answered.begin(), answered.end(), start);
    };
    const std::int64_t by_points =
        std::count_if(summary.points.begin(), summary.points.end(),
                      [&](const TestPoint& point) { return not_answered(point.key.start_seconds); });
    return by_points + std::count_if(summary.starts.begin(), summary.starts.end(), not_answered);
}

Diagnosis diagnose(const std::string& key, const StudentFacts* facts, const StudentSummary* summary,
                   const FactHistory& history) {
    static const std::vector<std::int64_t> NONE;
    Diagnosis diagnosis;
    diagnosis.name = summary != nullptr ? summary->name : facts->name;
    std::string history_key;
    fold_name(key, history_key);
    std::unordered_map<Fact, const FactStanding*, FactHash> standings;
    if (const std::vector<FactStanding>* now = history.facts_of(history_key)) {
        for (const FactStanding& standing : *now) {
            standings[standing.fact] = &standing;
        }
    }
    if (facts != nullptr) {
        for (const auto& [fact, tally] : facts->facts.entries()) {
            const auto found = standings.find(fact);
            const FactStanding* standing = found != standings.end() ? found->second : nullptr;
            diagnosis.facts.push_back({fact, tally, standing != nullptr ? standing->state() : FactState::fluent,
                                       standing != nullptr ? standing->forgiven_at : std::nullopt});
        }
        diagnosis.tests_answered = static_cast<std::int64_t>(facts->tests_answered.size());
        for (const auto& [start, counts] : facts->review_by_test) {
            diagnosis.reviewed_tests.push_back({start, counts.first, counts.second});
        }
    }
    if (summary != nullptr) {
        diagnosis.tests_not_diagnosed = tests_not_answered(*summary, facts != nullptr ? facts->tests_answered : NONE);
    }
    finish(diagnosis);
    for (const Fact& fact : history.review_list(history_key)) {
        const std::size_t index = index_of(diagnosis, fact);
        if (index < diagnosis.facts.size() && diagnosis.facts[index].fact == fact) {
            diagnosis.to_practise.push_back(index);
        }
    }
    return diagnosis;
}

// Where a fact stands for a class: as for the student who stands worst.
FactState worse(FactState a, FactState b) {
    return a == FactState::missed || b == FactState::missed ? FactState::missed
           : a == FactState::slow || b == FactState::slow   ? FactState::slow
                                                            : FactState::fluent;
}

}  // namespace

std::vector<Diagnosis> diagnose_students(const FactBook& facts, const FactHistory& history,
                                         const StudentBook& students) {
    std::vector<Diagnosis> diagnoses;
    for (const auto& [key, student] : facts) {
        const auto summary = students.find(key);
        diagnoses.push_back(diagnose(key, &student, summary != students.end() ? &summary->second : nullptr, history));
    }
    for (const auto& [key, summary] : students) {
        if (facts.count(key) == 0) {
            diagnoses.push_back(diagnose(key, nullptr, &summary, history));
        }
    }
    std::sort(diagnoses.begin(), diagnoses.end(),
              [](const Diagnosis& a, const Diagnosis& b) { return name_comes_before(a.name, b.name); });
    return diagnoses;
}

Diagnosis diagnose_class(const std::vector<Diagnosis>& students) {
    struct ClassFact {
        FactTally tally;
        FactState state = FactState::fluent;
        std::int64_t to_practise = 0;  // students who have it on their list
    };
    std::unordered_map<Fact, ClassFact, FactHash> class_facts;
    Diagnosis diagnosis;
    for (const Diagnosis& student : students) {
        for (const FactRow& row : student.facts) {
            ClassFact& fact = class_facts[row.fact];
            fact.tally.merge(row.tally);
            fact.state = worse(fact.state, row.state);
            fact.to_practise += row.state != FactState::fluent ? 1 : 0;
        }
        diagnosis.tests_answered += student.tests_answered;
        diagnosis.tests_not_diagnosed += student.tests_not_diagnosed;
    }
    for (const auto& [fact, counts] : class_facts) {
        diagnosis.facts.push_back({fact, counts.tally, counts.state, std::nullopt});
    }
    finish(diagnosis);
    for (std::size_t i = 0; i < diagnosis.facts.size(); ++i) {
        if (diagnosis.facts[i].state != FactState::fluent) {
            diagnosis.to_practise.push_back(i);
        }
    }
    // Those most students have to practise first, then the most often wrong.
    std::stable_sort(diagnosis.to_practise.begin(), diagnosis.to_practise.end(), [&](std::size_t a, std::size_t b) {
        const std::int64_t students_a = class_facts[diagnosis.facts[a].fact].to_practise;
        const std::int64_t students_b = class_facts[diagnosis.facts[b].fact].to_practise;
        if (students_a != students_b) {
            return students_a > students_b;
        }
        return diagnosis.facts[a].tally.wrong > diagnosis.facts[b].tally.wrong;
    });
    return diagnosis;
}
