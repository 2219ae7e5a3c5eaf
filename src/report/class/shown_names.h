#pragma once

#include "records/roster.h"
#include "report/class/gathering.h"
#include "report/class/student_facts.h"
#include "report/class/student_summary.h"

// The roster's name of each of its students, and the most used spelling of
// every other student's name, of tests and answers together.
ShownNames shown_names(const StudentBook& students, const FactBook& facts, const Roster* roster,
                       const RosterKeys* keys);

// Gives each student the name shown and, where a roster is given, its place
// on it, or marks the student as not on it. With `whole_roster`, the
// roster's students with no test chosen are added too, with none.
void name_students(StudentBook& students, FactBook& facts, const Roster* roster, const RosterKeys* keys,
                   bool whole_roster);
