#include "report/report.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_map>

#include "platform/calendar_clock.h"
#include "platform/file_access.h"
#include "records/ascii.h"
#include "records/local_time.h"
#include "records/roster.h"
#include "records/text_file.h"
#include "report/class/attention.h"
#include "report/class/diagnosis.h"
#include "report/class/gathering.h"
#include "report/class/review_today.h"
#include "report/class/shown_names.h"
#include "report/class_settings.h"
#include "report/output_guard.h"
#include "report/reading/input_bytes.h"
#include "report/reading/input_files.h"
#include "report/reading/merged_reading.h"
#include "report/reading/records_reading.h"
#include "report/report_options.h"
#include "report/report_output.h"
#include "report/views/page/html_page.h"
#include "report/views/rows/answer_rows.h"
#include "report/views/sheet/spreadsheet_report.h"
#include "report/views/text/display_text.h"
#include "report/views/text/facts_view.h"
#include "report/views/text/roster_view.h"
#include "report/views/text/summary_views.h"
#include "report/views/text/view_heading.h"

namespace {

constexpr int EXIT_TROUBLE = 1;
// Threads that read answers written as rows, each holding its piece's rows
// until their turn; and for a spreadsheet, whose cells take several times the
// room of rows' text and are written on one thread, which four keep up with.
constexpr unsigned ANSWER_ROWS_THREADS = 12;
constexpr unsigned SPREADSHEET_ANSWERS_THREADS = 4;

// What was read, kept for what the format writes once every file is.
struct ClassRead {
    StudentBook students;
    LastDays last_days;
    FactBook facts;
    RecentAnswers recent;
};

// Each student's last day in the whole record, where tests were chosen by
// their day.
void keep_last_days(ClassRead& read) {
    for (auto& [key, student] : read.students) {
        const auto found = read.last_days.find(key);
        if (found != read.last_days.end()) {
            student.last_day_in_record = std::max(found->second, student.last_day.value_or(found->second));
        }
    }
}

// Whether tests came from more than one file, so that each says which.
bool several_records_files(const std::vector<InputFile>& inputs) {
    return std::count_if(inputs.begin(), inputs.end(),
                         [](const InputFile& file) { return file.kind != FileKind::answers; }) > 1;
}

// The day the report looks from: the last of --until, else today.
std::optional<std::int64_t> report_day(const ReportOptions& options, Clock clock) {
    if (options.until_day) {
        return options.until_day;
    }
    std::tm local{};
    if (!to_local_time(clock(), local)) {
        return std::nullopt;
    }
    return day_number(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// Who needs attention, from the records, and from the answers where
// `answers_read`; at most `most_named` of them by name.
AttentionList attention_of(const ReportOptions& options, const StudentBook& students, const StudentDiagnoses& diagnoses,
                           bool answers_read, Clock clock, std::size_t most_named) {
    const std::vector<const StudentSummary*> sorted = by_name(students);
    std::vector<std::optional<AnswersTold>> told;
    if (answers_read) {
        for (const StudentSummary* student : sorted) {
            told.push_back(diagnoses.told_of(student->name));
        }
    }
    return needs_attention(sorted, report_day(options, clock), told, most_named);
}

// The class's facts; none where students were chosen, as a report of them
// tells nothing of their classmates.
std::optional<Diagnosis> class_diagnosis(const ReportOptions& options, const ClassRead& read,
                                         const FactHistory& history, std::optional<std::size_t> first_listed) {
    if (!options.students.empty()) {
        return std::nullopt;
    }
    return diagnose_class(read.facts, history, read.students, first_listed);
}

// What the format writes once every file has been read.
void write_closing(const ReportOptions& options, const std::vector<InputFile>& inputs, ClassRead& read,
                   const FactHistory& history, const ReportStreams& streams, Clock clock, const ReportOutput& output) {
    StudentBook& students = read.students;
    const StudentDiagnoses diagnoses(read.facts, history, students);
    const PieceWriter write = [&](std::string_view piece) { output.write(piece); };
    if (options.rows == ReportRows::facts) {
        BufferedOutput buffered(write);
        if (options.format == ReportFormat::csv) {
            write_csv_fact_rows(diagnoses, buffered);
        } else {
            write_jsonl_fact_rows(diagnoses, buffered);
        }
        return;
    }
    switch (options.format) {
        case ReportFormat::table: {
            BufferedOutput buffered(write);
            write_attention(attention_of(options, students, diagnoses, false, clock, ATTENTION_NAMED), buffered);
            write_class_table(students, streams.output_shows_utf8, std::max(NARROWEST_TABLE, streams.output_columns),
                              buffered);
            break;
        }
        case ReportFormat::roster: {
            BufferedOutput buffered(write);
            write_roster_view(students, buffered, streams.errors);
            break;
        }
        case ReportFormat::tests:
            if (!students.empty()) {
                BufferedOutput buffered(write);
                buffered << "\n";
                write_student_totals(students, buffered);
            }
            break;
        case ReportFormat::facts: {
            BufferedOutput buffered(write);
            write_attention(attention_of(options, students, diagnoses, true, clock, ATTENTION_NAMED), buffered);
            const std::optional<Diagnosis> whole_class = class_diagnosis(options, read, history, FACTS_SHOWN);
            write_facts_view(diagnoses, students, whole_class ? &*whole_class : nullptr, streams.output_columns,
                             buffered);
            break;
        }
        case ReportFormat::html:
            for (auto& entry : students) {
                entry.second.order_points();
            }
            {
                const std::optional<Diagnosis> whole_class = class_diagnosis(options, read, history, std::nullopt);
                const std::vector<std::string> sources = sources_of(inputs);
                // A page of too many students shows those who need attention first.
                const AttentionList attention =
                    attention_of(options, students, diagnoses, true, clock,
                                 students.size() > MOST_STUDENTS_SHOWN ? MOST_STUDENTS_SHOWN : ATTENTION_NAMED);
                write_html_page({students, diagnoses, whole_class ? &*whole_class : nullptr, options.files,
                                 several_records_files(inputs) ? &sources : nullptr, options.title,
                                 chosen_tests(options), attention, options.fluent_tenths},
                                clock(), write);
                break;
            }
        default:
            break;
    }
}

// The sheets written once every file is read; true when the whole file was
// written.
bool finish_sheets(const ReportOptions& options, const ClassRead& read, const FactHistory& history, Clock clock,
                   SpreadsheetReport& sheets) {
    const StudentDiagnoses diagnoses(read.facts, history, read.students);
    const std::optional<Diagnosis> whole_class = class_diagnosis(options, read, history, std::nullopt);
    return sheets.finish(read.students, diagnoses,
                         attention_of(options, read.students, diagnoses, true, clock, ATTENTION_NAMED),
                         whole_class ? &*whole_class : nullptr);
}

std::string lower_case(std::string text) {
    for (char& c : text) {
        c = ascii_lower(c);
    }
    return text;
}

// The mark that tells Excel and LibreOffice a CSV is UTF-8.
constexpr const char* BYTE_ORDER_MARK = "\xEF\xBB\xBF";

std::string opening_text(const ReportOptions& options, bool with_recorded) {
    switch (options.format) {
        case ReportFormat::csv: {
            const std::string mark = options.byte_order_mark ? BYTE_ORDER_MARK : "";
            if (options.rows == ReportRows::facts) {
                return mark + FACTS_CSV_HEADER;
            }
            return mark + (options.rows == ReportRows::answers ? ANSWERS_CSV_HEADER : CSV_HEADER) +
                   csv_header_end(with_recorded);
        }
        case ReportFormat::tests:
            return view_heading(options) + tests_heading(tests_layout(options.output_columns));
        case ReportFormat::table:
        case ReportFormat::facts:
            return view_heading(options);
        default:
            return {};
    }
}

// Whether the files held nothing the options chose, so that a view says so
// instead of showing a bare header.
bool found_nothing(const ReportOptions& options, const ClassRead& read, bool rows_written) {
    if (options.rows == ReportRows::facts) {
        return read.facts.empty();
    }
    if (options.format == ReportFormat::csv || options.format == ReportFormat::jsonl ||
        options.format == ReportFormat::tests || options.format == ReportFormat::xlsx) {
        return !rows_written;
    }
    return read.students.empty() && read.facts.empty();
}

// A page says it itself; rows keep their header, and their readers are told
// on standard error.
void say_nothing_found(const ReportOptions& options, const ReportStreams& streams, const ReportOutput& output) {
    if (options.format == ReportFormat::csv || options.format == ReportFormat::jsonl ||
        options.format == ReportFormat::xlsx) {
        std::fputs(nothing_found(options).c_str(), streams.errors);
    } else {
        output.write((options.title.empty() ? "" : printable_text(options.title) + "\n") + nothing_found(options));
    }
}

std::string closing_count(const ReadingTotals& totals) {
    std::string text =
        std::to_string(totals.tests_read) + " tests read, " + std::to_string(totals.skipped) + " skipped";
    if (totals.answers_files > 0) {
        text += "; " + std::to_string(totals.answers_read) + " answers read, " +
                std::to_string(totals.answers_skipped) + " skipped";
    }
    return text + "\n";
}

// The roster that --roster names, or none with the trouble told.
std::optional<Roster> roster_from(DiskInterface& disk, const std::string& path, std::FILE* errors) {
    const TextFile file = read_text_file(disk, path.c_str(), "a roster");
    if (!file.trouble.empty()) {
        std::fprintf(errors, "quorvil-report: %s: %s\n", path.c_str(), file.trouble.c_str());
        return std::nullopt;
    }
    RosterReading reading = read_roster(file.text);
    if (!reading.roster) {
        std::fprintf(errors, "quorvil-report: %s:%s\n", path.c_str(), reading.fault.c_str());
    }
    return std::move(reading.roster);
}

// Rows of tests or answers, written as they are read.
bool writes_rows_as_read(const ReportOptions& options) {
    return options.rows != ReportRows::facts &&
           (options.format == ReportFormat::csv || options.format == ReportFormat::jsonl ||
            options.format == ReportFormat::tests || options.format == ReportFormat::xlsx);
}

// What a first reading of every file tells, while it tells nothing of what
// it reads: the name each student is shown by, where rows show it, which
// files hold their tests in time order, and where those that do not may be
// put in order a piece at a time, or merged from their runs in time order.
// The copies of streams are rewound after it.
struct FirstReading {
    ShownNames names;
    ReadingTotals totals;
};

// Rows come in time order, and rows of tests come only from records files
// and rows of answers only from answers files: files are merged where rows
// of one kind come from more than one file, or from one out of time order
// that cannot be put in order a piece at a time.
bool needs_merging(const std::vector<InputFile>& inputs, const FirstReading& first) {
    for (std::size_t file = 0; file < first.totals.in_start_order.size(); ++file) {
        if (!first.totals.in_start_order[file] && !first.totals.pieces_put_in_order[file]) {
            return true;
        }
    }
    const auto of_kind = [&](FileKind kind) {
        return std::count_if(inputs.begin(), inputs.end(), [&](const InputFile& file) { return file.kind == kind; });
    };
    // A file whose text tells its kind might be of either.
    const auto unknown = of_kind(FileKind::by_content);
    return of_kind(FileKind::records) + unknown > 1 || of_kind(FileKind::answers) + unknown > 1;
}

// A copy of what a stream gives, in a temporary file; none where it cannot
// be made, and `error` says why.
OpenedFile copy_of(InputBytes& stream, int& error) {
    OpenedFile copy = temporary_file();
    if (!copy) {
        error = errno;
        return copy;
    }
    char buffer[64 * 1024];
    for (;;) {
        const DiskRead got = stream.read(buffer, sizeof buffer);
        if (got.error == EINTR) {
            continue;
        }
        if (got.error != 0) {
            error = got.error;
            return nullptr;
        }
        if (got.count == 0) {
            break;
        }
        if (std::fwrite(buffer, 1, got.count, copy.get()) != got.count) {
            error = errno;
            return nullptr;
        }
    }
    if (std::fflush(copy.get()) != 0) {
        error = errno;
        return nullptr;
    }
    std::rewind(copy.get());
    return copy;
}

// For a report that reads every file twice, copies of those that can be read
// only once: standard input, and pipes and the like named as files. One
// that cannot be opened is left for the reading to tell; one that cannot be
// copied is told here, and none are read.
std::optional<std::vector<OpenedFile>> copy_streams(DiskInterface& disk, std::vector<InputFile>& inputs,
                                                    std::FILE* standard_input, std::FILE* errors) {
    std::vector<OpenedFile> copies;
    for (InputFile& input : inputs) {
        if (input.name != "-" && !disk.names_a_stream(input.name.c_str())) {
            continue;
        }
        std::optional<InputBytes> named;
        if (input.name != "-") {
            named.emplace(disk, input.name);
            if (named->open_error() != 0) {
                continue;
            }
        }
        InputBytes given(standard_input);
        int error = 0;
        copies.push_back(copy_of(named ? *named : given, error));
        if (!copies.back()) {
            std::fprintf(errors, "quorvil-report: %s: %s\n", shown_file_name(input.name).c_str(),
                         disk_error_text(error));
            return std::nullopt;
        }
        input.copy = copies.back().get();
    }
    return copies;
}

FirstReading read_first(DiskInterface& disk, const ReportOptions& options, const std::vector<InputFile>& inputs,
                        const std::optional<Roster>& roster, const RosterKeys* keys, bool names_shown) {
    StudentBook spellings;
    ReadingCallbacks quiet;
    quiet.take = [&](PieceGathered& gathered) { merge_books(spellings, std::move(gathered.students)); };
    quiet.skipped = [](const std::string&, std::int64_t, const std::string&) {};
    quiet.failed = [](const std::string&, const std::string&) {};
    quiet.repeated = [](const std::string&, std::int64_t, bool, const std::string&) {};
    ReadingPlan plan;
    plan.counts_repeats_once = names_shown;
    plan.starts_only = !names_shown;
    ReadingTotals totals = read_records_files(
        disk, inputs, nullptr, TestGatherer(options, keys, nullptr, Gathering::spellings_only), quiet, plan);
    for (const InputFile& file : inputs) {
        if (file.copy != nullptr) {
            std::rewind(file.copy);
        }
    }
    ShownNames names =
        names_shown ? shown_names(spellings, FactBook(), roster ? &*roster : nullptr, keys) : ShownNames();
    return {std::move(names), std::move(totals)};
}

}  // namespace

// The whole report from the command line to the exit status: 0 when every
// file was read, 1 when one could not be read or the report not written (or,
// with --strict, when anything was skipped), 2 for a usage error. The class's
// text files are read through `disk`.
int run_report(int argc, const char* const* argv, const ReportStreams& streams, Clock clock, DiskInterface& disk,
               const std::string& lab_settings_path) {
    CommandLine command = read_command_line(argc, argv, streams.output, streams.errors, lab_settings_path);
    if (!command.options) {
        return command.exit_status;
    }
    if (!take_class_settings(disk, lab_settings_path, *command.options, streams.errors)) {
        return EXIT_USAGE;
    }
    command.options->output_columns = streams.output_columns;
    const ReportOptions& options = *command.options;
    std::vector<InputFile> inputs = input_files(disk, options.files, shows_answers(options));
    if (const std::optional<std::string> class_file =
            options.output_path.empty()
                ? std::nullopt
                : class_file_under(disk, options.output_path, inputs, options.roster_path, streams.input)) {
        std::fprintf(streams.errors, "quorvil-report: -o %s would overwrite %s\n%s", options.output_path.c_str(),
                     class_file->c_str(), USAGE_LINE);
        return EXIT_USAGE;
    }
    std::optional<Roster> roster;
    if (!options.roster_path.empty() && !(roster = roster_from(disk, options.roster_path, streams.errors))) {
        return EXIT_TROUBLE;
    }
    const RosterKeys keys = roster ? roster_keys(*roster, name_key_function(options.fold_names)) : RosterKeys();
    if (!keys.fault.empty()) {
        std::fprintf(streams.errors, "quorvil-report: %s:%s\n", options.roster_path.c_str(), keys.fault.c_str());
        return EXIT_TROUBLE;
    }
    const RosterKeys* roster_keys_given = roster ? &keys : nullptr;
    // Rows come in time order, and show the name a student is shown by,
    // which only a first reading of every file tells.
    const bool reads_twice = writes_rows_as_read(options);
    const bool names_first = reads_twice && (options.fold_names || roster);
    std::optional<std::vector<OpenedFile>> copies;
    if (reads_twice && !(copies = copy_streams(disk, inputs, streams.input, streams.errors))) {
        return EXIT_TROUBLE;
    }
    const FirstReading first =
        reads_twice ? read_first(disk, options, inputs, roster, roster_keys_given, names_first) : FirstReading();
    // A spreadsheet is written by its library, to the file -o names.
    const bool spreadsheet = options.format == ReportFormat::xlsx;
    ReportOutput output(options.output_path, streams.output, spreadsheet);
    if (!output.open(streams.errors)) {
        return EXIT_TROUBLE;
    }
    std::optional<SpreadsheetReport> sheets;
    if (spreadsheet && !sheets.emplace(output.file_to_write(), names_first).opened()) {
        std::fprintf(streams.errors, "quorvil-report: %s: the spreadsheet could not be written\n",
                     options.output_path.c_str());
        output.abandon();
        return EXIT_TROUBLE;
    }
    // The opening waits for the first row, so that a view that finds nothing
    // can say so instead.
    bool opened = false;
    const auto open = [&] {
        if (!opened) {
            output.write(opening_text(options, names_first));
            opened = true;
        }
    };
    if (options.format == ReportFormat::csv) {
        open();
    }

    ClassRead read;
    bool rows_written = false;
    ReadingCallbacks callbacks;
    callbacks.take = [&](PieceGathered& gathered) {
        if (!gathered.rows.empty()) {
            open();
            output.write(gathered.rows);
            rows_written = true;
        }
        if (sheets) {
            sheets->take(gathered);
            rows_written = rows_written || has_rows(gathered.test_cells) || has_rows(gathered.answer_cells);
        }
        merge_books(read.students, std::move(gathered.students));
        for (const auto& [key, day] : gathered.last_days) {
            keep_later_day(read.last_days, key, day);
        }
        merge_fact_books(read.facts, std::move(gathered.facts));
        read.recent.take(gathered.recent);
    };
    callbacks.skipped = [&](const std::string& file, std::int64_t line, const std::string& what) {
        if (!options.quiet) {
            std::fprintf(streams.errors, "%s:%lld: skipped: %s\n", shown_file_name(file).c_str(),
                         static_cast<long long>(line), what.c_str());
        }
    };
    // Told whatever the options, as no warning: copies of growing files are
    // the usual way a class's records arrive.
    callbacks.repeated = [&](const std::string& file, std::int64_t count, bool answers, const std::string& other) {
        std::fprintf(streams.errors, "%s: %lld %s already read from %s\n", shown_file_name(file).c_str(),
                     static_cast<long long>(count), answers ? "answers" : "tests", shown_file_name(other).c_str());
    };
    callbacks.failed = [&](const std::string& file, const std::string& reason) {
        std::fprintf(streams.errors, "quorvil-report: %s: %s\n", shown_file_name(file).c_str(), reason.c_str());
    };
    const TestGatherer gatherer(options, roster_keys_given, names_first ? &first.names : nullptr);
    // Large pieces of answers pay only where their facts are added up; rows
    // of answers, and a spreadsheet's cells of them, are written as they are
    // read, so fewer threads read them.
    ReadingPlan plan;
    if (options.rows == ReportRows::answers || options.format == ReportFormat::xlsx) {
        plan.answers_piece_size = plan.piece_size;
        plan.answers_pieces_ahead = 1;
        plan.most_answers_threads =
            options.format == ReportFormat::xlsx ? SPREADSHEET_ANSWERS_THREADS : ANSWER_ROWS_THREADS;
    }
    // Files in time order, or out of it only within pieces, no two of a
    // kind, are read the quicker way, in pieces at once.
    const bool merged = reads_twice && needs_merging(inputs, first);
    if (merged) {
        plan.runs_in_time_order = first.totals.runs_in_time_order;
    } else {
        plan.pieces_put_in_order = first.totals.pieces_put_in_order;
    }
    const ReadingTotals totals = merged ? read_merged_by_start(disk, inputs, first.totals.in_start_order, streams.input,
                                                               gatherer, callbacks, plan)
                                        : read_records_files(disk, inputs, streams.input, gatherer, callbacks, plan);

    finish_fact_book(read.facts);
    const FactHistory history = read.recent.history(totals.lengths, options.fluent_tenths);
    // The students of the roster without tests are listed, unless students
    // were chosen: a parent's copy names no classmate.
    name_students(
        read.students, read.facts, roster ? &*roster : nullptr, roster_keys_given,
        options.students.empty() && (options.format == ReportFormat::table || options.format == ReportFormat::html ||
                                     options.format == ReportFormat::xlsx));
    keep_last_days(read);
    if (options.format != ReportFormat::html && found_nothing(options, read, rows_written)) {
        say_nothing_found(options, streams, output);
    } else if (!spreadsheet) {
        open();
        write_closing(options, inputs, read, history, streams, clock, output);
    }
    const std::int64_t skipped = totals.skipped + totals.answers_skipped;
    if (skipped > 0 && !options.quiet) {
        std::fputs(closing_count(totals).c_str(), streams.errors);
    }
    if (sheets && !sheets->overflowed().empty()) {
        sheets->finish(read.students, StudentDiagnoses(read.facts, history, read.students), {}, nullptr);
        output.abandon();
        std::fprintf(streams.errors,
                     "quorvil-report: the %s are more than a sheet holds (1,048,575 rows), so no spreadsheet was "
                     "written: --format csv --rows answers writes them all, and --student, --since and --until "
                     "choose fewer\n",
                     lower_case(sheets->overflowed()).c_str());
        return EXIT_USAGE;
    }
    if (sheets && !finish_sheets(options, read, history, clock, *sheets)) {
        std::fprintf(streams.errors, "quorvil-report: %s: the spreadsheet could not be written\n",
                     options.output_path.c_str());
        output.abandon();
        return EXIT_TROUBLE;
    }
    if (!output.finish(totals.every_file_read, streams.errors)) {
        return EXIT_TROUBLE;
    }
    const bool skipped_in_strict = options.strict && skipped > 0;
    return totals.every_file_read && !skipped_in_strict ? 0 : EXIT_TROUBLE;
}
