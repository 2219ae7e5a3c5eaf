#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "records/answers_reader.h"
#include "records/block_reader.h"
#include "records/roster.h"
#include "report/class/review_today.h"
#include "report/class/student_facts.h"
#include "report/class/student_summary.h"
#include "report/report_options.h"
#include "report/views/rows/answer_rows.h"
#include "report/views/rows/test_rows.h"
#include "report/views/sheet/sheet_cells.h"

// Each student's last day of a test, by key.
using LastDays = std::unordered_map<std::string, std::int32_t>;
// Takes the day of one of a student's tests: the later stays.
void keep_later_day(LastDays& last_days, const std::string& key, std::int32_t day);

// What the report keeps of the tests or answers of one piece of a file.
struct PieceGathered {
    std::string rows;
    // The same for a spreadsheet, cell by cell.
    SheetRows test_cells;
    SheetRows answer_cells;
    StudentBook students;
    // Where tests are chosen by their day, the last day of each student's tests, by key.
    LastDays last_days;
    FactBook facts;
    // The name of the last answer taken, its key and its student, whom the test's other answers follow.
    std::string last_name;
    bool has_last_name = false;
    std::string last_key;
    std::string last_history_key;
    StudentFacts* last_student = nullptr;
    // The answers near the end of their file, for the review list today.
    std::vector<RecentAnswer> recent;
    std::int64_t tests_read = 0;
    std::int64_t answers_read = 0;
};

// The name each student is shown by, by key.
using ShownNames = std::unordered_map<std::string, std::string>;

// What is gathered: what the format needs, or only the names' spellings.
enum class Gathering { for_format, spellings_only };

// Takes each test read, keeping of those the options choose what the format needs.
class TestGatherer {
public:
    // A roster makes each of its spellings its student's; rows show names as `shown` has them.
    TestGatherer(const ReportOptions& options, const RosterKeys* roster = nullptr, const ShownNames* shown = nullptr,
                 Gathering gathering = Gathering::for_format);

    // `source` is the file read, as named.
    void take(const TestRecord& test, std::uint64_t read_order, const std::string& source,
              PieceGathered& gathered) const;
    // `near_the_end` of its file, an answer may be one the drill reviews.
    void take_answer(const AnswerRecord& answer, std::uint64_t read_order, const std::string& source, bool near_the_end,
                     PieceGathered& gathered) const;

    // The key a name is told apart by, that of its student's name where a roster has it.
    void student_key(std::string_view name, std::string& key) const;

private:
    // The spelling a name counts as, valid until the next call on the thread.
    std::string_view spelling_of(std::string_view name) const;
    bool is_reported(const std::optional<LocalTime>& start, const std::string& key) const;
    bool is_chosen(const std::string& key) const;
    RowName row_name(std::string_view recorded, const std::string& key) const;

    RowWriter write_row_;
    AnswerRowWriter write_answer_row_;
    bool keep_summaries_;
    bool keep_points_;
    bool keep_answers_;
    bool keep_cells_;
    bool fold_names_;
    NameKeyFunction key_of_;
    Gathering gathering_;
    const RosterKeys* roster_;
    const ShownNames* shown_;
    std::unordered_set<std::string> students_;
    std::optional<std::int64_t> since_day_;
    std::optional<std::int64_t> until_day_;
};
