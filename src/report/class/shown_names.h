#pragma once

#include "records/roster.h"
#include "report/class/gathering.h"
#include "report/class/student_facts.h"
#include "report/class/student_summary.h"

// The roster's name of each of its students, and the most used spelling of every other.
ShownNames shown_names(const StudentBook& students, const FactBook& facts, const Roster* roster,
                       const RosterKeys* keys);

// Gives each student the name shown and its place on the roster, if any.
void name_students(StudentBook& students, FactBook& facts, const Roster* roster, const RosterKeys* keys,
                   bool whole_roster);
