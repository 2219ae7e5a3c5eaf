#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk_interface.h"
#include "records/roster.h"

// The class list a typed name is taken from: the roster the report reads,
// its spellings folded as the report's --fold-names folds names.
struct ClassList {
    Roster roster;
    RosterKeys keys;
};

// The class list in a roster file; none, with the trouble told as "PATH:
// WHAT" or "PATH:LINE: WHAT", where it cannot be read or holds a fault.
std::optional<ClassList> read_class_list(DiskInterface& disk, const char* path, std::string& trouble);

// The student on the list whom a typed name names, or none.
const RosterStudent* listed_student(const ClassList& list, std::string_view typed);
