#include "report/class/shown_names.h"

namespace {

// Where each of the roster's students stands on it, by key.
std::unordered_map<std::string, std::size_t> roster_places(const Roster* roster, const RosterKeys* keys) {
    std::unordered_map<std::string, std::size_t> places;
    if (roster != nullptr) {
        for (std::size_t place = 0; place < keys->student_keys.size(); ++place) {
            // emplace leaves an entry that is there, so a key met twice keeps its first place.
            places.emplace(keys->student_keys[place], place);
        }
    }
    return places;
}

// The most used spelling of tests and answers together, copied only for a
// student who has both.
std::string most_used(const Spellings& spellings, const Spellings* others) {
    if (others == nullptr) {
        return spellings.most_used();
    }
    Spellings both = spellings;
    // The sum can change the winner: Ann 3 and Anna 2 in one book, with Anna 2 in the other, makes
    // Anna lead by 4 to 3.
    both.merge(*others);
    return both.most_used();
}

template <typename Book>
const Spellings* spellings_in(const Book& book, const std::string& key) {
    const auto found = book.find(key);
    return found != book.end() ? &found->second.spellings : nullptr;
}

}  // namespace

// The roster's name of each of its students, and the most used spelling of
// every other student's name, of tests and answers together.
ShownNames shown_names(const StudentBook& students, const FactBook& facts, const Roster* roster,
                       const RosterKeys* keys) {
    ShownNames names;
    for (const auto& [key, student] : students) {
        names.emplace(key, most_used(student.spellings, spellings_in(facts, key)));
    }
    // Students with answers but no test; the loop above has merged the spellings of those in both
    // books.
    for (const auto& [key, student] : facts) {
        if (students.count(key) == 0) {
            names.emplace(key, student.spellings.most_used());
        }
    }
    if (roster != nullptr) {
        for (std::size_t place = 0; place < roster->students.size(); ++place) {
            // Assignment replaces the spelling chosen above, and also adds a student who has
            // neither tests nor answers.
            names[keys->student_keys[place]] = roster->students[place].name;
        }
    }
    return names;
}

// Each name found where it is needed, so that a class of a million names
// needs no second table of them.
void name_students(StudentBook& students, FactBook& facts, const Roster* roster, const RosterKeys* keys,
                   bool whole_roster) {
    // Done before the loop below, so that the students added get their name and place there too. A
    // student already in the book keeps the summary there.
    if (roster != nullptr && whole_roster) {
        for (const std::string& key : keys->student_keys) {
            students.try_emplace(key);
        }
    }
    const std::unordered_map<std::string, std::size_t> places = roster_places(roster, keys);
    for (auto& [key, student] : students) {
        const auto place = places.find(key);
        student.name = place != places.end() ? roster->students[place->second].name
                                             : most_used(student.spellings, spellings_in(facts, key));
        if (place != places.end()) {
            student.roster_place = place->second;
        }
        student.not_on_roster = roster != nullptr && place == places.end();
    }
    for (auto& [key, student] : facts) {
        const auto place = places.find(key);
        // The first loop leaves the spellings as they were, so a student in both books gets the
        // same name in each.
        student.name = place != places.end() ? roster->students[place->second].name
                                             : most_used(student.spellings, spellings_in(students, key));
    }
}
