#pragma once

#include <string>
#include <vector>

#include "report/class/diagnosis.h"

// The facts view: for each student, then for the class, the facts to
// practise first, the sign slips, and multiplication against division.
std::string facts_view(const std::vector<Diagnosis>& students, const Diagnosis& whole_class);
