#include "drill/test_report.h"

#include <cstring>

#include "build_config.h"
#include "console/formatted_output.h"
#include "drill/drill_driver.h"
#include "records/block_format.h"
#include "records/block_writer.h"
#include "records/grading.h"
#include "records/records_file.h"
#include "records/time_stamp.h"

namespace {

// The console carries the block's figures in slightly different words.
constexpr char CONSOLE_ELAPSED_FORMAT[] = "Elapsed time:   %lg seconds.\n\n";
constexpr char CONSOLE_DESCRIPTION_FORMAT[] = "Test description: %d problems, multiply integers\n";
constexpr char CONSOLE_RESULT_FORMAT[] = "You got %d right out of %d.  Grade is %d%% -- %s\n";
constexpr char CONSOLE_SCORE_FORMAT[] = "Timed performance score is %d\n";

// The same arguments as the records block's format, in the same order.
constexpr auto CONSOLE_SUMMARY_FORMAT =
    join_formats(SEPARATOR_FORMAT, STUDENT_FORMAT, END_TIME_FORMAT, START_TIME_FORMAT, CONSOLE_ELAPSED_FORMAT,
                 CONSOLE_DESCRIPTION_FORMAT, RANGE_FORMAT, CONSOLE_RESULT_FORMAT, CONSOLE_SCORE_FORMAT);

void write_console_summary(std::FILE* console, const RecordsBlock& test) {
    print(console, CONSOLE_SUMMARY_FORMAT.data(), PUBLISHER_ADDRESS, test.student_name, test.end_stamp,
          test.start_stamp, test.elapsed_time, test.problems, -test.factor_bound, test.factor_bound, test.correct_count,
          test.problems, test.percent, test.grade_text, test.score);
}

// A test that did not reach the disk is lost: the one place to say so
// without changing what the student sees is standard error.
void tell_not_recorded(std::FILE* errors, int error) {
    std::fprintf(errors, "quorvil: %s: %s; this test was not recorded\n", RECORDS_FILE_NAME, std::strerror(error));
}

}  // namespace

void write_test_report(std::FILE* console, std::FILE* errors, DiskInterface& disk, const char* student_name,
                       std::int32_t factor_bound, std::int32_t correct_count, CalendarTime start_time,
                       CalendarTime end_time, double elapsed_time) {
    // Each stamp is kept before the next one overwrites the shared buffer.
    char end_stamp[TIME_STAMP_LENGTH + 1];
    std::memcpy(end_stamp, time_stamp(end_time), sizeof end_stamp);
    char start_stamp[TIME_STAMP_LENGTH + 1];
    std::memcpy(start_stamp, time_stamp(start_time), sizeof start_stamp);
    const std::int32_t percent = percent_right(correct_count, PROBLEMS_PER_TEST);
    char grade_text[GRADE_TEXT_CAPACITY];
    letter_grade(percent, grade_text);
    const RecordsBlock test{
        student_name, end_stamp,     start_stamp, elapsed_time, PROBLEMS_PER_TEST,
        factor_bound, correct_count, percent,     grade_text,   timed_score(correct_count, percent, elapsed_time)};
    write_console_summary(console, test);

    // On a console the summary shows before the drill waits for the lock.
    // Room for a carriage return before each line feed.
    char block[records_block_capacity(NAME_CAPACITY - 1) + BLOCK_LINES];
    const std::size_t length = format_records_block(test, block, sizeof block - BLOCK_LINES);
    if (const auto error = append_to_file(disk, RECORDS_FILE_NAME, block, length, sizeof block)) {
        tell_not_recorded(errors, *error);
    }
}
