#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "records/name_folding.h"

// A student as the teacher names them, with the other spellings of the name.
struct RosterStudent {
    std::string name;
    std::vector<std::string> other_spellings;
    int line = 0;
};

struct Roster {
    std::vector<RosterStudent> students;
};

// The roster a file's text gives, or the fault, "LINE: WHAT".
struct RosterReading {
    std::optional<Roster> roster;
    std::string fault;
};

RosterReading read_roster(std::string_view text);

// The names' keys as `key_of` makes them, each with its student's place on the roster.
struct RosterKeys {
    std::unordered_map<std::string, std::size_t> place_of;
    std::vector<std::string> student_keys;  // of each student's name, in the roster's order
    std::string fault;
};

RosterKeys roster_keys(const Roster& roster, NameKeyFunction key_of);
