#pragma once

// What every format of the report must be on any text, records or answers:
// each CSV row has its fields, each JSON line parses, the views have a
// whole row for each test and each student, and the page's elements close
// in order. A check that fails aborts, as a fuzz target must.

#include <string>

// The rows of CSV and JSON lines, of tests, answers and facts.
void require_well_formed_rows(const std::string& text);

// The table, the tests view, the facts view and the page.
void require_well_formed_views(const std::string& text);
