#pragma once

#include <string>
#include <vector>

#include "platform/calendar_clock.h"
#include "report/page_writer.h"
#include "report/student_summary.h"

// The whole report as one page that needs nothing else: inline styles and
// SVG charts, no script, nothing fetched, fit for printing with one student
// to a page. Every recorded text is escaped.
// The page is handed to `write` piece by piece.
void write_html_page(const StudentBook& students, const std::vector<std::string>& files, CalendarTime made_at,
                     const PageWriter& write);
