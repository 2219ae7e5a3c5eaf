#include "report/class/shown_names.h"

ShownNames shown_names(const StudentBook& students, const FactBook& facts, const Roster* roster,
                       const RosterKeys* keys) {
    std::unordered_map<std::string, Spellings> spellings;
    for (const auto& [key, student] : students) {
        spellings[key].merge(student.spellings);
    }
    for (const auto& [key, student] : facts) {
        spellings[key].merge(student.spellings);
    }
    ShownNames names;
    for (const auto& [key, of_student] : spellings) {
        names.emplace(key, of_student.most_used());
    }
    if (roster != nullptr) {
        for (std::size_t place = 0; place < roster->students.size(); ++place) {
            names[keys->student_keys[place]] = roster->students[place].name;
        }
    }
    return names;
}

void name_students(StudentBook& students, FactBook& facts, const Roster* roster, const RosterKeys* keys,
                   bool whole_roster) {
    if (roster != nullptr && whole_roster) {
        for (const std::string& key : keys->student_keys) {
            students.try_emplace(key);
        }
    }
    const ShownNames names = shown_names(students, facts, roster, keys);
    std::unordered_map<std::string, std::size_t> places;
    if (roster != nullptr) {
        for (std::size_t place = 0; place < keys->student_keys.size(); ++place) {
            places.emplace(keys->student_keys[place], place);
        }
    }
    for (auto& [key, student] : students) {
        student.name = names.at(key);
        const auto place = places.find(key);
        if (place != places.end()) {
            student.roster_place = place->second;
        }
        student.not_on_roster = roster != nullptr && place == places.end();
    }
    for (auto& [key, student] : facts) {
        student.name = names.at(key);
    }
}
