// Every student who has tests or answers, by name, each diagnosed when
// asked for, so that only one student's facts are held at a time; where
// each fact stands is the history's, which knows a student by the key
// folded.

#include "report/class/diagnosis.h"

#include <algorithm>
#include <queue>
#include <unordered_map>

#include "records/name_folding.h"

namespace {

// Each operation's answers, added up row by row.
struct OperationSums {
    TallySum multiplication;
    TallySum division;

    // Whatever is not '*' is added to division.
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
    // The indexes went in rising, and the stable sort keeps facts with equally many slips in fact
    // order.
    std::stable_sort(diagnosis.sign_slipped.begin(), diagnosis.sign_slipped.end(), [&](std::size_t a, std::size_t b) {
        return diagnosis.facts[a].counts.sign_slips > diagnosis.facts[b].counts.sign_slips;
    });
}

// For a fact without a row this gives the place where it would stand, which may be the end or
// another fact's row, so the caller must compare. The rows must already be in fact order.
std::size_t index_of(const Diagnosis& diagnosis, const Fact& fact) {
    const auto found =
        std::lower_bound(diagnosis.facts.begin(), diagnosis.facts.end(), fact,
                         [](const FactRow& row, const Fact& sought) { return comes_before(row.fact, sought); });
    return static_cast<std::size_t>(found - diagnosis.facts.begin());
}

// Of the tests' starts, how many none of the answered starts, which are in
// order, is. Starts in order, as a file in time order gives them, are walked
// beside the answered; others are each looked for among them.
template <typename Tests, typename StartOf>
std::int64_t not_answered_of(const Tests& tests, StartOf start_of, const std::vector<std::int64_t>& answered) {
    const auto earlier = [&](const auto& a, const auto& b) { return start_of(a) < start_of(b); };
    if (!std::is_sorted(tests.begin(), tests.end(), earlier)) {
        return std::count_if(tests.begin(), tests.end(), [&](const auto& test) {
            return !std::binary_search(answered.begin(), answered.end(), start_of(test));
        });
    }
    std::int64_t count = 0;
    auto at = answered.begin();
    for (const auto& test : tests) {
        const std::int64_t start = start_of(test);
        at = std::find_if(at, answered.end(), [&](std::int64_t answered_start) { return answered_start >= start; });
        count += at == answered.end() || *at != start ? 1 : 0;
    }
    return count;
}

std::int64_t tests_not_answered(const StudentSummary& summary, const std::vector<std::int64_t>& answered) {
    return not_answered_of(
               summary.points, [](const TestPoint& point) { return point.key.start_seconds; }, answered) +
           not_answered_of(
               summary.starts, [](std::int64_t start) { return start; }, answered);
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
        // A student of made-up facts may have millions: room for them at once, not twice as much grown.
        diagnosis.facts.reserve(facts->facts.entries().size());
        // The tallies come sorted by fact.
        for (const auto& [fact, tally] : facts->facts.entries()) {
            const auto found = standings.find(fact);
            const FactStanding* standing = found != standings.end() ? found->second : nullptr;
            const FactState state = standing != nullptr ? standing->state() : FactState::fluent;
            diagnosis.facts.push_back({fact, state, counts_of(tally), state != FactState::fluent ? 1 : 0});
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
    diagnosis.to_practise_count = diagnosis.to_practise.size();
    return diagnosis;
}

// Where a fact stands for a class: as for the student who stands worst.
FactState worse(FactState a, FactState b) {
    return a == FactState::missed || b == FactState::missed ? FactState::missed
           : a == FactState::slow || b == FactState::slow   ? FactState::slow
                                                            : FactState::fluent;
}

int need_rank(FactState state) { return state == FactState::missed ? 2 : state == FactState::slow ? 1 : 0; }

// The upper median of the largest factors of the students who multiplied:
// the bound at least half of them practise within.
std::uint32_t usual_bound(std::vector<std::uint32_t> largest) {
    // A 0 marks a student who answered no multiplication and would pull the median down. From 0,
    // 5, 9, 10 and 12 the 0 goes, the middle of the four left is place 2, and the bound is 10.
    // Nobody left gives 0.
    largest.erase(std::remove(largest.begin(), largest.end(), 0U), largest.end());
    if (largest.empty()) {
        return 0;
    }
    const auto middle = largest.begin() + static_cast<std::ptrdiff_t>(largest.size() / 2);
    std::nth_element(largest.begin(), middle, largest.end());
    return *middle;
}

}  // namespace

// Which of two facts a class needs more: more students to practise it, then
// a larger share of wrong answers, then more of them.
bool class_needs_more(const FactRow& a, const FactRow& b) {
    if (a.practising != b.practising) {
        return a.practising > b.practising;
    }
    // wrong / asked compared without division.
    const std::int64_t a_share = a.counts.wrong * b.counts.asked;
    const std::int64_t b_share = b.counts.wrong * a.counts.asked;
    if (a_share != b_share) {
        return a_share > b_share;
    }
    return a.counts.wrong > b.counts.wrong;
}

// Which of two facts a student needs more: missed before slow before
// fluent, then more wrong answers.
bool student_needs_more(const FactRow& a, const FactRow& b) {
    if (need_rank(a.state) != need_rank(b.state)) {
        return need_rank(a.state) > need_rank(b.state);
    }
    return a.counts.wrong > b.counts.wrong;
}

// The list holds pointers to the books' keys, names and entries, so both books must outlive this
// object and stay unchanged. A student in both books is entered once, by the first loop; the
// second adds those with a summary alone.
StudentDiagnoses::StudentDiagnoses(const FactBook& facts, const FactHistory& history, const StudentBook& students)
    : history_(history) {
    students_.reserve(facts.size() + students.size());
    for (const auto& [key, student] : facts) {
        const auto summary = students.find(key);
        // The summary's name is preferred, as in the free diagnose, so the name sorted by is the
        // name shown.
        const StudentSummary* summary_of = summary != students.end() ? &summary->second : nullptr;
        students_.push_back({&key, summary_of != nullptr ? &summary_of->name : &student.name, &student, summary_of});
    }
    for (const auto& [key, summary] : students) {
        if (facts.count(key) == 0) {
            students_.push_back({&key, &summary.name, nullptr, &summary});
        }
    }
    // named searches by halves with this same order; change one and the other must follow.
    std::sort(students_.begin(), students_.end(),
              [](const Student& a, const Student& b) { return name_comes_before(*a.name, *b.name); });
}

Diagnosis StudentDiagnoses::diagnose(std::size_t index) const {
    const Student& student = students_[index];
    // The :: reaches the free function, which the member of the same name hides here.
    return ::diagnose(*student.key, student.facts, student.summary, history_);
}

const StudentDiagnoses::Student* StudentDiagnoses::named(const std::string& name) const {
    const auto found =
        std::lower_bound(students_.begin(), students_.end(), name,
                         [](const Student& s, const std::string& n) { return name_comes_before(*s.name, n); });
    // The search stops at the first name not before the one sought, which may be another
    // student's, so the names must also be equal to the letter.
    return found == students_.end() || *found->name != name ? nullptr : &*found;
}

std::optional<Diagnosis> StudentDiagnoses::diagnose_named(const std::string& name) const {
    const Student* student = named(name);
    if (student == nullptr) {
        return std::nullopt;
    }
    // The students lie side by side in one vector, so the distance from its start is the index.
    return diagnose(static_cast<std::size_t>(student - students_.data()));
}

// What the answers of the one shown by `name` tell, without the whole
// diagnosis; none where the student has no answers.
std::optional<AnswersTold> StudentDiagnoses::told_of(const std::string& name) const {
    const Student* student = named(name);
    if (student == nullptr || student->facts == nullptr) {
        return std::nullopt;
    }
    AnswersTold told;
    for (const auto& [fact, tally] : student->facts->facts.entries()) {
        told.wrong += tally.wrong;
        told.sign_slips += tally.sign_slips;
    }
    std::string history_key;
    fold_name(*student->key, history_key);
    told.to_practise = history_.review_list(history_key).size();
    return told;
}

namespace {

// One student's tallies, sorted by fact, read in step with the others, and
// the facts the student has to practise, sorted too.
struct ClassCursor {
    FactTable::Entries::Iterator at;
    FactTable::Entries::Iterator end;
    std::vector<std::pair<Fact, FactState>> not_fluent;
    std::size_t next_not_fluent = 0;

    // Where the student stands on the fact at hand; facts come in order.
    FactState state_of(const Fact& fact) {
        // The place only moves forward, so the facts must be asked in rising order; an earlier
        // fact asked later would come out as fluent. Facts passed over here are ones the student
        // has to practise but did not answer.
        while (next_not_fluent < not_fluent.size() && comes_before(not_fluent[next_not_fluent].first, fact)) {
            ++next_not_fluent;
        }
        return next_not_fluent < not_fluent.size() && not_fluent[next_not_fluent].first == fact
                   ? not_fluent[next_not_fluent].second
                   : FactState::fluent;
    }
};

std::vector<ClassCursor> class_cursors(const FactBook& facts, const FactHistory& history) {
    std::vector<ClassCursor> cursors;
    std::string history_key;
    for (const auto& [key, student] : facts) {
        const auto& entries = student.facts.entries();
        // The merge reads each cursor's first entry at once, so a student without entries gets no
        // cursor. Such a student is not counted in the class's number either.
        if (entries.empty()) {
            continue;
        }
        ClassCursor cursor{entries.begin(), entries.end(), {}, 0};
        fold_name(key, history_key);
        if (const std::vector<FactStanding>* standings = history.facts_of(history_key)) {
            for (const FactStanding& standing : *standings) {
                if (standing.state() != FactState::fluent) {
                    cursor.not_fluent.emplace_back(standing.fact, standing.state());
                }
            }
        }
        // state_of relies on this order, and the history is not counted on to give it.
        std::sort(cursor.not_fluent.begin(), cursor.not_fluent.end(),
                  [](const auto& a, const auto& b) { return comes_before(a.first, b.first); });
        cursors.push_back(std::move(cursor));
    }
    return cursors;
}

// Hands over each fact any student answered, in order, with the cursors of
// the students who did; each is moved past it after.
template <typename OnFact>
void for_each_class_fact(std::vector<ClassCursor>& cursors, OnFact on_fact) {
    // The arguments are swapped because a priority_queue keeps its largest on top, and here the
    // earliest fact must be there.
    const auto later = [&](std::size_t a, std::size_t b) {
        return comes_before(cursors[b].at->first, cursors[a].at->first);
    };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> next(later);
    for (std::size_t i = 0; i < cursors.size(); ++i) {
        next.push(i);
    }
    std::vector<std::size_t> of_fact;
    while (!next.empty()) {
        of_fact.clear();
        const Fact fact = cursors[next.top()].at->first;
        // Takes out every student who stands at this fact. If student 0 answered P then Q and
        // student 1 only Q, on_fact gets P with 0, then Q with both, in no set order.
        while (!next.empty() && cursors[next.top()].at->first == fact) {
            of_fact.push_back(next.top());
            next.pop();
        }
        on_fact(fact, of_fact);
        for (const std::size_t i : of_fact) {
            // A cursor moves only while its index is out of the queue. The queue compares by what
            // the cursors point at, so moving one still inside would break its order.
            if (++cursors[i].at != cursors[i].end) {
                next.push(i);
            }
        }
    }
}

// Of the rows offered, the first so many by an order, ties in the order of
// the facts; so that a view that lists no more holds no more.
template <typename Before>
class FirstRows {
public:
    FirstRows(std::size_t most, Before before) : most_(most), before_(before) {}

    void offer(const FactRow& row) {
        rows_.push_back(row);
        if (rows_.size() >= 2 * most_ + 1) {
            keep_first();
        }
    }

    std::vector<FactRow> taken() {
        keep_first();
        return std::move(rows_);
    }

private:
    void keep_first() {
        const auto order = [&](const FactRow& a, const FactRow& b) {
            return before_(a, b) || (!before_(b, a) && comes_before(a.fact, b.fact));
        };
        if (rows_.size() > most_) {
            std::nth_element(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(most_), rows_.end(), order);
            rows_.resize(most_);
        }
    }

    std::size_t most_;
    Before before_;
    std::vector<FactRow> rows_;
};

bool more_sign_slips(const FactRow& a, const FactRow& b) { return a.counts.sign_slips > b.counts.sign_slips; }

// The rows of both lists, once each, in the order of the facts.
std::vector<FactRow> rows_of_both(std::vector<FactRow> first, const std::vector<FactRow>& second) {
    first.insert(first.end(), second.begin(), second.end());
    std::sort(first.begin(), first.end(),
              [](const FactRow& a, const FactRow& b) { return comes_before(a.fact, b.fact); });
    first.erase(
        std::unique(first.begin(), first.end(), [](const FactRow& a, const FactRow& b) { return a.fact == b.fact; }),
        first.end());
    return first;
}

}  // namespace

// The students' tallies are merged as they lie, sorted, rather than copied
// into a table of every fact, which a file of made-up facts would make large.
Diagnosis diagnose_class(const FactBook& facts, const FactHistory& history, const StudentBook& students,
                         std::optional<std::size_t> first_listed) {
    Diagnosis diagnosis;
    static const std::vector<std::int64_t> NONE;
    for (const auto& [key, student] : facts) {
        diagnosis.tests_answered += static_cast<std::int64_t>(student.tests_answered.size());
    }
    for (const auto& [key, summary] : students) {
        const auto answered = facts.find(key);
        diagnosis.tests_not_diagnosed +=
            tests_not_answered(summary, answered != facts.end() ? answered->second.tests_answered : NONE);
    }
    std::vector<ClassCursor> cursors = class_cursors(facts, history);
    if (!first_listed) {
        std::size_t fact_count = 0;
        for_each_class_fact(cursors, [&](const Fact&, const std::vector<std::size_t>&) { ++fact_count; });
        diagnosis.facts.reserve(fact_count);
        cursors = class_cursors(facts, history);
    }
    // One more than is listed, so that a view can tell there are more.
    const std::size_t kept = first_listed.value_or(0) + 1;
    FirstRows first_to_practise(kept, class_needs_more);
    FirstRows first_slipped(kept, more_sign_slips);
    diagnosis.students = static_cast<std::int64_t>(cursors.size());
    OperationSums sums;
    // Of each student, the largest factor of a multiplication answered.
    std::vector<std::uint32_t> largest(cursors.size(), 0);
    for_each_class_fact(cursors, [&](const Fact& fact, const std::vector<std::size_t>& of_fact) {
        TallySum tallies;
        FactState state = FactState::fluent;
        std::int64_t practising = 0;
        for (const std::size_t i : of_fact) {
            const FactTally& tally = cursors[i].at->second;
            tallies.add(tally);
            sums.add(fact, tally);
            const FactState standing = cursors[i].state_of(fact);
            state = worse(state, standing);
            practising += standing != FactState::fluent ? 1 : 0;
            if (fact.operation == '*') {
                largest[i] = std::max(largest[i], fact.right);
            }
        }
        const FactRow row{fact, state, tallies.counts(), practising};
        diagnosis.to_practise_count += practising > 0 ? 1 : 0;
        if (!first_listed) {
            diagnosis.facts.push_back(row);
            return;
        }
        if (practising > 0) {
            first_to_practise.offer(row);
        }
        if (row.counts.sign_slips > 0) {
            first_slipped.offer(row);
        }
    });
    if (first_listed) {
        diagnosis.facts = rows_of_both(first_to_practise.taken(), first_slipped.taken());
    }
    for (std::size_t i = 0; i < diagnosis.facts.size(); ++i) {
        if (diagnosis.facts[i].practising > 0) {
            diagnosis.to_practise.push_back(i);
        }
    }
    finish(diagnosis, sums);
    diagnosis.usual_bound = usual_bound(std::move(largest));
    std::stable_sort(diagnosis.to_practise.begin(), diagnosis.to_practise.end(), [&](std::size_t a, std::size_t b) {
        return class_needs_more(diagnosis.facts[a], diagnosis.facts[b]);
    });
    return diagnosis;
}

// A fact as a student, or the class, answered it: over every answer, and
// where it stands now, as the review list today has it. For the class, the
// state is that of the student who stands worst, and what it needs is told
// by how many students have it to practise.
// The word every view uses for a state: missed, slow or fluent.
const char* state_word(FactState state) {
    switch (state) {
        case FactState::missed:
            return "missed";
        case FactState::slow:
            return "slow";
        // Fluent is the default, so the function returns a word for any value.
        default:
            return "fluent";
    }
}

// Sorts pointers, so the rows themselves stay where the indexes of a diagnosis expect them. Rows
// of equal need keep the order they came in.
void sort_by_need(std::vector<const FactRow*>& rows, bool of_a_student) {
    std::stable_sort(rows.begin(), rows.end(), [&](const FactRow* a, const FactRow* b) {
        return of_a_student ? student_needs_more(*a, *b) : class_needs_more(*a, *b);
    });
}
