#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "records/name_folding.h"

// A class's students as the teacher names them, with the other spellings
// their names were typed in.
struct RosterStudent {
    std::string name;
    std::vector<std::string> other_spellings;
    int line = 0;
};

struct Roster {
    std::vector<RosterStudent> students;
};

// The roster a file's text gives: one student per line, the name, then
// optionally " = " and other spellings separated by commas; "#" begins a
// comment. A fault is told as "LINE: WHAT".
struct RosterReading {
    std::optional<Roster> roster;
    std::string fault;
};

RosterReading read_roster(std::string_view text);

// The names' keys as `key_of` makes them: of each spelling, the place of its
// student on the roster. A fault where two students share a spelling.
struct RosterKeys {
    std::unordered_map<std::string, std::size_t> place_of;
    std::vector<std::string> student_keys;  // of each student's name, in the roster's order
    std::string fault;
};

RosterKeys roster_keys(const Roster& roster, NameKeyFunction key_of);
