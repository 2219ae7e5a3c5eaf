#include "report/class/diagnosis.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "records/name_folding.h"

namespace {

// Of each row of facts, the tallies it adds up.
using TalliesOfRows = std::vector<std::vector<const FactTally*>>;

// The counts of each operation, and the facts with sign slips.
void finish(Diagnosis& diagnosis, const TalliesOfRows& tallies) {
    std::vector<const FactTally*> of_operation[2];
    for (std::size_t i = 0; i < diagnosis.facts.size(); ++i) {
        std::vector<const FactTally*>& operation = of_operation[diagnosis.facts[i].fact.operation == '*' ? 0 : 1];
        operation.insert(operation.end(), tallies[i].begin(), tallies[i].end());
        if (diagnosis.facts[i].counts.sign_slips > 0) {
            diagnosis.sign_slipped.push_back(i);
        }
    }
    diagnosis.multiplication = counts_of(of_operation[0]);
    diagnosis.division = counts_of(of_operation[1]);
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
    std::vector<const std::pair<Fact, FactTally>*> entries;
    if (facts != nullptr) {
        for (const auto& entry : facts->facts.entries()) {
            entries.push_back(&entry);
        }
        diagnosis.tests_answered = static_cast<std::int64_t>(facts->tests_answered.size());
        for (const auto& [start, counts] : facts->review_by_test) {
            diagnosis.reviewed_tests.push_back({start, counts.first, counts.second});
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto* a, const auto* b) { return comes_before(a->first, b->first); });
    TalliesOfRows tallies;
    for (const auto* entry : entries) {
        const FactTally& tally = entry->second;
        const auto found = standings.find(entry->first);
        const FactStanding* standing = found != standings.end() ? found->second : nullptr;
        diagnosis.facts.push_back(
            {entry->first, standing != nullptr ? standing->state() : FactState::fluent, counts_of({&tally})});
        tallies.push_back({&tally});
        if (standing != nullptr && standing->state() == FactState::fluent && standing->forgiven_at) {
            diagnosis.forgiven.push_back({diagnosis.facts.size() - 1, *standing->forgiven_at});
        }
    }
    if (summary != nullptr) {
        diagnosis.tests_not_diagnosed = tests_not_answered(*summary, facts != nullptr ? facts->tests_answered : NONE);
    }
    finish(diagnosis, tallies);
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

Diagnosis diagnose_class(const FactBook& facts, const std::vector<Diagnosis>& students) {
    struct ClassFact {
        std::vector<const FactTally*> tallies;
        FactState state = FactState::fluent;
        std::int64_t to_practise = 0;  // students who have it on their list
    };
    std::map<Fact, ClassFact, bool (*)(const Fact&, const Fact&)> class_facts(
        [](const Fact& a, const Fact& b) { return comes_before(a, b); });
    for (const auto& entry : facts) {
        for (const auto& [fact, tally] : entry.second.facts.entries()) {
            class_facts[fact].tallies.push_back(&tally);
        }
    }
    Diagnosis diagnosis;
    for (const Diagnosis& student : students) {
        for (const FactRow& row : student.facts) {
            ClassFact& fact = class_facts[row.fact];
            fact.state = worse(fact.state, row.state);
            fact.to_practise += row.state != FactState::fluent ? 1 : 0;
        }
        diagnosis.tests_answered += student.tests_answered;
        diagnosis.tests_not_diagnosed += student.tests_not_diagnosed;
    }
    TalliesOfRows tallies;
    std::vector<std::int64_t> to_practise;
    for (const auto& [fact, counts] : class_facts) {
        diagnosis.facts.push_back({fact, counts.state, counts_of(counts.tallies)});
        tallies.push_back(counts.tallies);
        if (counts.state != FactState::fluent) {
            diagnosis.to_practise.push_back(diagnosis.facts.size() - 1);
        }
        to_practise.push_back(counts.to_practise);
    }
    finish(diagnosis, tallies);
    // Those most students have to practise first, then the most often wrong.
    std::stable_sort(diagnosis.to_practise.begin(), diagnosis.to_practise.end(), [&](std::size_t a, std::size_t b) {
        if (to_practise[a] != to_practise[b]) {
            return to_practise[a] > to_practise[b];
        }
        return diagnosis.facts[a].counts.wrong > diagnosis.facts[b].counts.wrong;
    });
    return diagnosis;
}
