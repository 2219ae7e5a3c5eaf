#pragma once

#include <string>

#include "report/report_options.h"

// What heads a view: the teacher's title, and the tests the filters chose.

// "for Ann and Bob, from 2024-03-01 to 2024-03-31", or empty without filters.
std::string chosen_tests(const ReportOptions& options);

// The title and the chosen tests, a line each, then a blank line; empty when there are neither.
std::string view_heading(const ReportOptions& options);

// What a view says when the files held nothing the filters chose: "No tests were found for Ann.\n".
std::string nothing_found(const ReportOptions& options);
