#include "report/class/diagnosis.h"

#include <algorithm>
#include <unordered_map>

#include "records/name_folding.h"

namespace {

// Each operation's answers, added up row by row.
struct OperationSums {
    TallySum multiplication;
    TallySum division;

    void add(const Fact& fact, const FactTally& tally) {
        (fact.operation == '*' ? multiplication : division).add(tally);
    }
};

// The counts of each operation, and the facts with sign slips.
void finish(Diagnosis& diagnosis, OperationSums& sums) {
    for (std::size_t i = 0; i < diagnosis.facts.size(); ++i) {
        if (diagnosis.facts[i].counts.sign_slips > 0) {
            diagnosis.sign_slipped.push_back(i);
        }
    }
    diagnosis.multiplication = sums.multiplication.counts();
    diagnosis.division = sums.division.counts();
    std::stable_sort(diagnosis.sign_slipped.begin(), diagnosis.sign_slipped.end(), [&](std::size_t a, std::size_t b) {
        return diagnosis.facts[a].counts.sign_slips > diagnosis.facts[b].counts.sign_slips;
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
    OperationSums sums;
    if (facts != nullptr) {
        // The tallies come sorted by fact.
        for (const auto& [fact, tally] : facts->facts.entries()) {
            const auto found = standings.find(fact);
            const FactStanding* standing = found != standings.end() ? found->second : nullptr;
            diagnosis.facts.push_back(
                {fact, standing != nullptr ? standing->state() : FactState::fluent, counts_of(tally)});
            sums.add(fact, tally);
            if (standing != nullptr && standing->state() == FactState::fluent && standing->forgiven_at) {
                diagnosis.forgiven.push_back({diagnosis.facts.size() - 1, *standing->forgiven_at});
            }
        }
        diagnosis.tests_answered = static_cast<std::int64_t>(facts->tests_answered.size());
        for (const auto& [start, counts] : facts->review_by_test) {
            diagnosis.reviewed_tests.push_back({start, counts.first, counts.second});
        }
    }
    if (summary != nullptr) {
        diagnosis.tests_not_diagnosed = tests_not_answered(*summary, facts != nullptr ? facts->tests_answered : NONE);
    }
    finish(diagnosis, sums);
    std::stable_sort(diagnosis.forgiven.begin(), diagnosis.forgiven.end(),
                     [](const ForgivenFact& a, const ForgivenFact& b) { return a.start_seconds > b.start_seconds; });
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

// Every student's tallies and standings, fact by fact, in one array sorted
// by fact rather than in a table of every fact, which a file of made-up
// facts would make large.
Diagnosis diagnose_class(const FactBook& facts, const std::vector<Diagnosis>& students) {
    struct StudentFact {
        Fact fact;
        const FactTally* tally;  // none for a standing
        FactState state;
    };
    std::vector<StudentFact> all;
    std::size_t rows = 0;
    for (const auto& entry : facts) {
        rows += entry.second.facts.entries().size();
    }
    for (const Diagnosis& student : students) {
        rows += student.facts.size();
    }
    all.reserve(rows);
    for (const auto& entry : facts) {
        for (const auto& [fact, tally] : entry.second.facts.entries()) {
            all.push_back({fact, &tally, FactState::fluent});
        }
    }
    Diagnosis diagnosis;
    for (const Diagnosis& student : students) {
        for (const FactRow& row : student.facts) {
            all.push_back({row.fact, nullptr, row.state});
        }
        diagnosis.tests_answered += student.tests_answered;
        diagnosis.tests_not_diagnosed += student.tests_not_diagnosed;
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const StudentFact& a, const StudentFact& b) { return comes_before(a.fact, b.fact); });
    OperationSums sums;
    // Of each fact, the students who have it on their list.
    std::vector<std::int64_t> to_practise;
    for (std::size_t first = 0; first < all.size();) {
        std::size_t end = first;
        TallySum of_fact;
        FactState state = FactState::fluent;
        std::int64_t practising = 0;
        for (; end < all.size() && all[end].fact == all[first].fact; ++end) {
            if (all[end].tally != nullptr) {
                of_fact.add(*all[end].tally);
                sums.add(all[end].fact, *all[end].tally);
            } else {
                state = worse(state, all[end].state);
                practising += all[end].state != FactState::fluent ? 1 : 0;
            }
        }
        diagnosis.facts.push_back({all[first].fact, state, of_fact.counts()});
        if (state != FactState::fluent) {
            diagnosis.to_practise.push_back(diagnosis.facts.size() - 1);
        }
        to_practise.push_back(practising);
        first = end;
    }
    finish(diagnosis, sums);
    // Those most students have to practise first, then the most often wrong.
    std::stable_sort(diagnosis.to_practise.begin(), diagnosis.to_practise.end(), [&](std::size_t a, std::size_t b) {
        if (to_practise[a] != to_practise[b]) {
            return to_practise[a] > to_practise[b];
        }
        return diagnosis.facts[a].counts.wrong > diagnosis.facts[b].counts.wrong;
    });
    return diagnosis;
}
