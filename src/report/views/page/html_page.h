#pragma once

#include <string>
#include <vector>

#include "platform/calendar_clock.h"
#include "report/class/attention.h"
#include "report/class/diagnosis.h"
#include "report/class/student_summary.h"
#include "report/views/buffered_output.h"

// The most students a page shows: of more, the overview of those who need attention first, and no student's own part.
constexpr std::size_t MOST_STUDENTS_SHOWN = 2000;

// What the page shows: the whole report as one page that needs nothing else.
struct PageContent {
    const StudentBook& students;
    const StudentDiagnoses& diagnoses;
    const Diagnosis* whole_class;  // none where students were chosen
    const std::vector<std::string>& files;
    // Each file read, by its index; shown by each test where several files held tests.
    const std::vector<std::string>* sources;
    const std::string& title;        // the teacher's, or empty
    const std::string& chosen;       // the tests the filters chose, as chosen_tests says
    const AttentionList& attention;  // of more than MOST_STUDENTS_SHOWN, as many of them named
    std::int64_t fluent_tenths;      // the limit a fluent answer is within
};

void write_html_page(const PageContent& content, CalendarTime made_at, const PieceWriter& write);
