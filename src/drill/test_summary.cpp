#include "drill/test_summary.h"

#include <cerrno>
#include <cstring>
#include <optional>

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
          test.start_stamp, test.elapsed_time, test.problems, test.factor_low, test.factor_bound, test.correct_count,
          test.problems, test.percent, test.grade_text, test.score);
}

// A test that did not reach the disk is lost: the one place to say so
// without changing what the student sees is standard error.
void tell_not_recorded(std::FILE* errors, const char* path, const char* what, const char* part,
                       const AppendOutcome& outcome) {
    std::fprintf(errors, "quorvil: %s: %s; %s%s\n", path, disk_error_text(outcome.error), what,
                 outcome.may_hold_part ? part : "");
}

// The answers of the longest test with the longest name, with the room an
// append needs. It is kept out of the stack.
char answers_text[MOST_PROBLEMS * ANSWER_LINE_CAPACITY + append_room(MOST_PROBLEMS)];

}  // namespace

// Writes the end-of-test summary to the console and appends the same
// figures as one nine-line block to the records file, then the test's
// answers to the answers file, under the same lock. The console is the
// same whether or not they reached the disk.
void write_test_report(const ReportPlace& place, const FinishedTest& finished) {
    // Each stamp is kept before the next one overwrites the shared buffer.
    char end_stamp[TIME_STAMP_LENGTH + 1];
    std::memcpy(end_stamp, time_stamp(finished.end_time), sizeof end_stamp);
    char start_stamp[TIME_STAMP_LENGTH + 1];
    std::memcpy(start_stamp, time_stamp(finished.start_time), sizeof start_stamp);
    const std::int32_t percent = percent_right(finished.correct_count, finished.problems);
    char grade_text[GRADE_TEXT_CAPACITY];
    letter_grade(percent, grade_text);
    const RecordsBlock test{finished.student_name,
                            end_stamp,
                            start_stamp,
                            finished.elapsed_time,
                            finished.problems,
                            finished.factor_low,
                            finished.factor_bound,
                            finished.correct_count,
                            percent,
                            grade_text,
                            timed_score(finished.correct_count, percent, finished.elapsed_time)};
    write_console_summary(place.console, test);

    // On a console the summary shows before the drill waits for the lock.
    char block[records_block_capacity(NAME_CAPACITY - 1) + append_room(BLOCK_LINES)];
    const std::optional<std::size_t> length =
        format_records_block(test, block, sizeof block - append_room(BLOCK_LINES));
    const std::size_t problems = static_cast<std::size_t>(finished.problems);
    const std::size_t answers_length =
        place.answers_path == nullptr
            ? 0
            : format_answer_lines(finished.student_name, start_stamp, finished.answers, problems, answers_text);
    const FileText texts[] = {{place.records_path, block, length.value_or(0), sizeof block},
                              {place.answers_path, answers_text, answers_length, sizeof answers_text}};
    AppendOutcome outcomes[2];
    if (length) {
        append_to_files(place.disk, texts, place.answers_path != nullptr ? 2 : 1, outcomes);
    } else {
        outcomes[0].error = EOVERFLOW;
    }
    if (outcomes[0].error != 0) {
        tell_not_recorded(place.errors, place.records_path, "this test was not recorded",
                          ", but the file may hold part of it", outcomes[0]);
    }
    if (outcomes[1].error != 0) {
        tell_not_recorded(place.errors, place.answers_path, "the answers of this test were not recorded",
                          ", but the file may hold part of them", outcomes[1]);
    }
}
