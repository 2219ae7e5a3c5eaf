#include "drill/test_report.h"

#include <fstream>

#include "build_config.h"
#include "console/formatted_output.h"
#include "drill/grading.h"

namespace {

// Holds the longest block whole, so that the block leaves in one write when
// the stream closes and drills sharing the file never interleave.
constexpr std::size_t RECORDS_BUFFER_SIZE = 4096;

// The console and the records file carry the same figures in slightly
// different words.
struct SummaryFormats {
    const char* elapsed;
    const char* description;
    const char* result;
    const char* score;
};

constexpr SummaryFormats CONSOLE_FORMATS = {
    "Elapsed time:   %lg seconds.\n\n",
    "Test description: %d problems, multiply integers\n",
    "You got %d right out of %d.  Grade is %d%% -- %s\n",
    "Timed performance score is %d\n",
};

constexpr SummaryFormats RECORDS_FORMATS = {
    "Elapsed time:   %g seconds.\n",
    "%d problems, multiply integers\n",
    "Results: %d right out of %d, grade %d%% / %s\n",
    "Time/performance rating: %d\n",
};

struct TestFigures {
    const char* student_name;
    std::int32_t factor_bound;
    std::int32_t correct_count;
    CalendarTime start_time;
    CalendarTime end_time;
    double elapsed_time;
};

void write_heading(std::ostream& output, const SummaryFormats& formats, const TestFigures& test) {
    print(output, "-------- quorvil.exe freeware from %s---------\n", PUBLISHER_ADDRESS);
    print(output, "Test results for %s:\n", test.student_name);
    print(output, "Ending time:    %s", time_stamp(test.end_time));
    print(output, "Starting time:  %s", time_stamp(test.start_time));
    print(output, formats.elapsed, test.elapsed_time);
    print(output, formats.description, PROBLEMS_PER_TEST);
    print(output, "Factor range [%d,%d]\n", -test.factor_bound, test.factor_bound);
}

void write_result(std::ostream& output, const SummaryFormats& formats, const TestFigures& test, std::int32_t percent,
                  const char* grade_text) {
    print(output, formats.result, test.correct_count, PROBLEMS_PER_TEST, percent, grade_text);
}

// A write failure is looked for only between the report's three blocks.
bool records_writable(const std::ofstream& records) { return records.is_open() && records.good(); }

}  // namespace

void write_test_report(std::ostream& console, const char* student_name, std::int32_t factor_bound,
                       std::int32_t correct_count, CalendarTime start_time, CalendarTime end_time,
                       double elapsed_time) {
    const TestFigures test{student_name, factor_bound, correct_count, start_time, end_time, elapsed_time};
    write_heading(console, CONSOLE_FORMATS, test);

    char records_buffer[RECORDS_BUFFER_SIZE];
    std::ofstream records;
    records.rdbuf()->pubsetbuf(records_buffer, sizeof records_buffer);
    records.open(RECORDS_FILE_NAME, std::ios::app);
    if (records_writable(records)) {
        write_heading(records, RECORDS_FORMATS, test);
    }

    const std::int32_t percent = percent_right(correct_count);
    char grade_text[GRADE_TEXT_CAPACITY];
    letter_grade(percent, grade_text);
    write_result(console, CONSOLE_FORMATS, test, percent, grade_text);
    if (records_writable(records)) {
        write_result(records, RECORDS_FORMATS, test, percent, grade_text);
    }

    const std::int32_t score = timed_score(correct_count, percent, elapsed_time);
    print(console, CONSOLE_FORMATS.score, score);
    if (records_writable(records)) {
        print(records, RECORDS_FORMATS.score, score);
    }
    records.close();
}
