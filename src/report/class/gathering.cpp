// What is gathered: what the format needs; or only the spellings of each
// student's name, read first where rows must show the name a student is
// shown by; or nothing, where a first reading tells only the files' order.

#include "report/class/gathering.h"

#include "records/local_time.h"
#include "records/name_folding.h"

namespace {

RowWriter row_writer_for(const ReportOptions& options) {
    if (options.rows != ReportRows::tests) {
        return nullptr;
    }
    switch (options.format) {
        case ReportFormat::csv:
            return append_csv_row;
        case ReportFormat::jsonl:
            return append_jsonl_row;
        case ReportFormat::tests:
            // The layout is worked out once, as the writer is made, and kept in it for the tests
            // that follow.
            return [layout = tests_layout(options.output_columns)](const TestRecord& test, const RowName& name,
                                                                   const std::string&, std::string& rows) {
                append_tests_row(test, name, layout, rows);
            };
        default:
            return nullptr;
    }
}

// Where answers are the rows, a format other than csv gets JSON lines.
AnswerRowWriter answer_row_writer_for(const ReportOptions& options) {
    if (options.rows != ReportRows::answers) {
        return nullptr;
    }
    return options.format == ReportFormat::csv ? append_csv_answer_row : append_jsonl_answer_row;
}

}  // namespace

// A roster, where given, makes each of its spellings its student's;
// rows show names as `shown` has them, where given.
TestGatherer::TestGatherer(const ReportOptions& options, const RosterKeys* roster, const ShownNames* shown,
                           Gathering gathering)
    : write_row_(row_writer_for(options)),
      write_answer_row_(answer_row_writer_for(options)),
      keep_summaries_((options.format != ReportFormat::csv && options.format != ReportFormat::jsonl) ||
                      options.rows == ReportRows::facts),
      keep_points_(options.format == ReportFormat::html),
      keep_answers_(options.format == ReportFormat::facts || options.format == ReportFormat::html ||
                    options.format == ReportFormat::xlsx || options.rows == ReportRows::facts),
      keep_cells_(options.format == ReportFormat::xlsx),
      fold_names_(options.fold_names),
      key_of_(name_key_function(options.fold_names)),
      gathering_(gathering),
      roster_(roster),
      shown_(shown),
      since_day_(options.since_day),
      until_day_(options.until_day) {
    // Chosen names go through the same key function and roster as recorded ones, or is_chosen()
    // would miss them; this needs key_of_ and roster_ set already.
    std::string key;
    for (const std::string& name : options.students) {
        student_key(name, key);
        students_.insert(key);
    }
}

// The key a name is told apart by: the name composed, or with
// --fold-names also folded; that of its student's name where a roster
// has it.
void TestGatherer::student_key(std::string_view name, std::string& key) const {
    key_of_(name, key);
    if (roster_ != nullptr) {
        const auto found = roster_->place_of.find(key);
        if (found != roster_->place_of.end()) {
            key = roster_->student_keys[found->second];
        }
    }
}

// The name is a view into shown_ or into the recorded name, and is good only as long as the string
// behind it.
RowName TestGatherer::row_name(std::string_view recorded, const std::string& key) const {
    if (shown_ == nullptr) {
        return {recorded, false};
    }
    const auto found = shown_->find(key);
    return {found != shown_->end() ? std::string_view(found->second) : recorded, true};
}

// The spelling a name counts as, of those the student is shown by:
// composed, so that what looks alike counts alike, and trimmed where
// names are folded. Valid until the next call on the thread.
std::string_view TestGatherer::spelling_of(std::string_view name) const {
    thread_local std::string spelling;
    compose_name(fold_names_ ? trimmed_name(name) : name, spelling);
    return spelling;
}

bool TestGatherer::is_chosen(const std::string& key) const { return students_.empty() || students_.count(key) > 0; }

// Both days are included. A record without a start time is dropped once either bound is set, as
// its day can't be compared.
bool TestGatherer::is_reported(const std::optional<LocalTime>& start, const std::string& key) const {
    if (!is_chosen(key)) {
        return false;
    }
    if (!since_day_ && !until_day_) {
        return true;
    }
    if (!start) {
        return false;
    }
    const std::int64_t day = day_number(start->year, start->month, start->day);
    return (!since_day_ || day >= *since_day_) && (!until_day_ || day <= *until_day_);
}

// Keeps the larger day, so the order in which tests come doesn't matter.
void keep_later_day(LastDays& last_days, const std::string& key, std::int32_t day) {
    const auto [last, added] = last_days.try_emplace(key, day);
    last->second = added ? day : std::max(last->second, day);
}

void TestGatherer::take(const TestRecord& test, std::uint64_t read_order, const std::string& source,
                        PieceGathered& gathered) const {
    ++gathered.tests_read;
    thread_local std::string key;
    student_key(test.student_name, key);
    if (keep_summaries_ && (since_day_ || until_day_) && test.start_time && is_chosen(key)) {
        const auto day =
            static_cast<std::int32_t>(day_number(test.start_time->year, test.start_time->month, test.start_time->day));
        keep_later_day(gathered.last_days, key, day);
    }
    if (!is_reported(test.start_time, key)) {
        return;
    }
    if (gathering_ == Gathering::spellings_only) {
        gathered.students[key].spellings.add(spelling_of(test.student_name));
        return;
    }
    if (write_row_ != nullptr) {
        write_row_(test, row_name(test.student_name, key), source, gathered.rows);
    }
    if (keep_cells_) {
        add_test_cells(gathered.test_cells, test, row_name(test.student_name, key), source);
    }
    if (keep_summaries_) {
        StudentSummary& student = gathered.students[key];
        const OrderKey order = order_key(test, read_order);
        student.add(test, spelling_of(test.student_name), order, keep_points_);
        // The page's points hold the starts already.
        if (keep_answers_ && !keep_points_) {
            student.starts.push_back(order.start_seconds);
        }
    }
}

void TestGatherer::take_answer(const AnswerRecord& answer, std::uint64_t read_order, const std::string& source,
                               bool near_the_end, PieceGathered& gathered) const {
    ++gathered.answers_read;
    // The other answers of a test follow, with the same name.
    if (!gathered.has_last_name || gathered.last_name != answer.student_name) {
        gathered.last_name = answer.student_name;
        student_key(answer.student_name, gathered.last_key);
        // The drill knows a student by the name folded, whatever the report
        // does with names.
        fold_name(gathered.last_key, gathered.last_history_key);
        gathered.last_student = nullptr;
        gathered.has_last_name = true;
    }
    const std::string& key = gathered.last_key;
    const std::int64_t start = start_seconds_of(answer.start_time);
    // The review list today is the drill's, whoever and whenever is chosen.
    if (keep_answers_ && near_the_end) {
        gathered.recent.push_back(
            {gathered.last_history_key, {fact_of(answer), answer.was_right, answer.tenths, start}, read_order});
    }
    if (!is_reported(answer.start_time, key)) {
        return;
    }
    if (gathering_ == Gathering::spellings_only) {
        gathered.students[key].spellings.add(spelling_of(answer.student_name));
        return;
    }
    if (write_answer_row_ != nullptr) {
        write_answer_row_(answer, row_name(answer.student_name, key), source, gathered.rows);
    }
    if (keep_cells_) {
        add_answer_cells(gathered.answer_cells, answer, row_name(answer.student_name, key), source);
    }
    if (keep_answers_) {
        if (gathered.last_student == nullptr) {
            gathered.last_student = &gathered.facts[key];
        }
        gathered.last_student->add(answer, spelling_of(answer.student_name), start);
    }
}
