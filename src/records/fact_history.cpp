// What each student's recent answers say of each fact: whether it is to be
// reviewed, and when it was forgiven. The drill draws its review from it,
// and the report shows it as the review list today, so that the two agree.
//
// The most of an answers file read for it, from its end: the recent answers
// of a class, some hundred tests of each of 30 students, read in a few
// milliseconds however large the file grew. A line this cuts is not read.
//
// Answers are added in the order that makes the last ones last: within a
// file, the order written, whatever the seat's clock said, as appends come
// one after another; across files, by start.

#include "records/fact_history.h"

#include <algorithm>

// The first line within the last REVIEW_READ_LIMIT bytes may have begun
// before them.
std::int64_t review_lines_begin_after(std::int64_t length) {
    const auto limit = static_cast<std::int64_t>(REVIEW_READ_LIMIT);
    return length > limit ? length - limit : -1;
}

FactState FactStanding::state() const {
    bool slow = false;
    // A wrong answer settles it at once, while slowness must wait for the loop's end, since a
    // later answer may still be wrong.
    for (std::size_t i = 0; i < recent; ++i) {
        if (!right[i]) {
            return FactState::missed;
        }
        slow = slow || !fluent[i];
    }
    return slow ? FactState::slow : FactState::fluent;
}

void FactHistory::add(const std::string& student, const HistoryAnswer& answer) {
    StudentFacts& facts = students_[student];
    auto found = facts.index.find(answer.fact);
    if (found == facts.index.end()) {
        // Only a new fact is turned away at the limit; those already kept go on being updated.
        if (facts.facts.size() == REVIEW_FACTS_LIMIT) {
            return;
        }
        found = facts.index.emplace(answer.fact, facts.facts.size()).first;
        FactStanding standing;
        standing.fact = answer.fact;
        facts.facts.push_back(standing);
    }
    FactStanding& standing = facts.facts[found->second];
    const bool fluent = answer.was_right && answer.tenths <= fluent_tenths_;
    standing.wrong += answer.was_right ? 0 : 1;
    // A full window moves its oldest answer to the end, where the new one overwrites it.
    if (standing.recent == RECENT_ANSWERS) {
        std::rotate(standing.right.begin(), standing.right.begin() + 1, standing.right.end());
        std::rotate(standing.fluent.begin(), standing.fluent.begin() + 1, standing.fluent.end());
        --standing.recent;
    }
    standing.right[standing.recent] = answer.was_right;
    standing.fluent[standing.recent] = fluent;
    ++standing.recent;
    // After a slow answer, three fluent ones take the count to 3 and set the time; a fourth makes
    // it 4 and leaves the time alone. A fact that was fluent from the start is never forgiven.
    if (!fluent) {
        standing.ever_not_fluent = true;
        standing.fluent_since = 0;
        standing.forgiven_at.reset();
    } else if (standing.ever_not_fluent && ++standing.fluent_since == RECENT_ANSWERS) {
        standing.forgiven_at = answer.start_seconds;
    }
}

std::vector<Fact> FactHistory::review_list(const std::string& student) const {
    const std::vector<FactStanding>* facts = facts_of(student);
    if (facts == nullptr) {
        return {};
    }
    std::vector<const FactStanding*> listed;
    for (const FactStanding& standing : *facts) {
        if (standing.state() != FactState::fluent) {
            listed.push_back(&standing);
        }
    }
    // The count covers every wrong answer added, not just the window's. Ties go by fact because
    // std::sort keeps no order among equals.
    std::sort(listed.begin(), listed.end(), [](const FactStanding* a, const FactStanding* b) {
        if (a->wrong != b->wrong) {
            return a->wrong > b->wrong;
        }
        return comes_before(a->fact, b->fact);
    });
    std::vector<Fact> list;
    for (const FactStanding* standing : listed) {
        list.push_back(standing->fact);
    }
    return list;
}

// The student's facts in the order first answered; none for a student
// without answers.
const std::vector<FactStanding>* FactHistory::facts_of(const std::string& student) const {
    const auto found = students_.find(student);
    return found == students_.end() ? nullptr : &found->second.facts;
}
