#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk_interface.h"
#include "records/roster.h"

// The class list a typed name is taken from: the report's roster, folded as names are.
struct ClassList {
    Roster roster;
    RosterKeys keys;
};

// The class list in a roster file; none, with the trouble told, where it cannot be read.
std::optional<ClassList> read_class_list(DiskInterface& disk, const char* path, std::string& trouble);

// The student on the list whom a typed name names, or none.
const RosterStudent* listed_student(const ClassList& list, std::string_view typed);
