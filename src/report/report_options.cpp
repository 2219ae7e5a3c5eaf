/*
 * Turns the command line into a ReportOptions, or into an exit status when there is nothing to
 * run. The describing step registers the options with CLI11, bound either straight to the result
 * or to plain texts that need converting. Parsing fills both and applies the checks on single
 * values; only afterwards are the texts converted and the combinations of options checked. That
 * order matters, because the conversions rely on the checks having passed. Messages go to the two
 * streams handed in, and no exception for a parse error leaves the reading.
 */
#include "report/report_options.h"

#include <CLI/CLI.hpp>

#include <map>

#include "build_config.h"
#include "records/ascii.h"
#include "records/local_time.h"
#include "records/settings_file.h"

namespace {

// The keys have to match the names that describe accepts for --format. The lookup uses at(), which
// throws for a missing key, and it happens outside the try block that handles parse errors.
const std::map<std::string, ReportFormat> FORMATS = {{"table", ReportFormat::table}, {"tests", ReportFormat::tests},
                                                     {"facts", ReportFormat::facts}, {"csv", ReportFormat::csv},
                                                     {"jsonl", ReportFormat::jsonl}, {"html", ReportFormat::html},
                                                     {"xlsx", ReportFormat::xlsx},   {"roster", ReportFormat::roster}};

// These keys are paired in the same way with the names accepted for --rows.
const std::map<std::string, ReportRows> ROWS = {
    {"tests", ReportRows::tests}, {"answers", ReportRows::answers}, {"facts", ReportRows::facts}};

// The texts of options that are read once every option is.
struct OptionTexts {
    // The defaults must be keys of the maps above, since they are looked up even when the option
    // is not given.
    std::string format = "table";
    std::string rows = "tests";
    // An empty text in this and the next two fields stands for an option that was not given.
    std::string since;
    std::string until;
    std::string fluent;
};

// Checks a date on the command line; an empty text means the date is valid.
std::string date_problem(const std::string& text) {
    return read_date(text) ? std::string() : "not a date of the form YYYY-MM-DD: " + text;
}

// The drill's rule, so that both programs take the same limits.
std::string fluent_problem(const std::string& text) {
    // Only the success of the reading matters here; the number itself is read again once parsing
    // is over.
    return fluent_tenths_in(text) ? std::string() : "not seconds from 0.1 to 3600 such as 3 or 2.5: " + text;
}

// The options are bound by reference, so `options` and `texts` must outlive the parsing, which is
// when the values are written into them.
void describe(CLI::App& app, ReportOptions& options, OptionTexts& texts) {
    app.description(
        "Shows the tests that quorvil recorded: a table of students, every test, the facts each student should "
        "practise, CSV or JSON lines for a spreadsheet, or a page with charts.");
    // A name without dashes makes this a positional argument, and binding it to a vector lets it
    // take several files.
    app.add_option(
           "FILE", options.files,
           "records or answers files to read, in order and merged, each records file with the answers.txt beside "
           "it (default: records.txt here; - is standard input)")
        ->type_name("");
    app.add_option(
           "--format", texts.format,
           "what to show: table, tests, facts, csv, jsonl, html, xlsx, or roster for a class list made from the "
           "names found (default: table)")
        ->check(CLI::IsMember({"table", "tests", "facts", "csv", "jsonl", "html", "xlsx", "roster"}))
        ->type_name("FORMAT");
    app.add_option("--rows", texts.rows, "what a row of csv or jsonl is: tests, answers or facts (default: tests)")
        ->check(CLI::IsMember({"tests", "answers", "facts"}))
        ->type_name("ROWS");
    app.add_option("--fluent", texts.fluent,
                   "a fact is fluent when its recent answers were right within SECONDS (default: 3)")
        ->check(fluent_problem)
        ->type_name("SECONDS");
    app.add_option("-o", options.output_path, "write to FILE instead of standard output")->type_name("FILE");
    app.add_option("--title", options.title, "a title to head the table, the other views and the page")
        ->type_name("TEXT");
    // A vector option of CLI11 takes as many values as follow it. Without allow_extra_args(false),
    // `--student Ann records.txt` would take the file for a second student; with it, each name
    // needs its own --student.
    app.add_option("--student", options.students, "only this student; may be given again for more")
        ->type_name("NAME")
        ->allow_extra_args(false);
    app.add_option("--since", texts.since, "only tests started on DATE or later")
        ->type_name("YYYY-MM-DD")
        ->check(date_problem);
    app.add_option("--until", texts.until, "only tests started on DATE or earlier")
        ->type_name("YYYY-MM-DD")
        ->check(date_problem);
    app.add_flag("--fold-names", options.fold_names,
                 "count names that differ only in case or in blanks as one student, shown as most often spelt");
    app.add_option("--roster", options.roster_path,
                   "the class's students, one a line: NAME, or NAME = OTHER SPELLING, ...; '#' begins a comment")
        ->type_name("FILE");
    app.add_flag("--bom", options.byte_order_mark,
                 "begin CSV with a UTF-8 byte-order mark, for a spreadsheet opened with a double-click; leave it "
                 "out for a program that reads CSV");
    app.add_flag("--strict", options.strict, "exit with status 1 when anything in a file was skipped");
    app.add_flag("--quiet", options.quiet, "show no warnings about skipped text");
    // This flag ends the parsing with a CallForVersion exception, which read_command_line turns
    // into output and status 0.
    app.set_version_flag("--version", std::string("quorvil-report ") + PROGRAM_VERSION);
}

}  // namespace

bool shows_answers(const ReportOptions& options) {
    // Three formats need the answers whatever the rows are. For the others the rows decide, and
    // read_command_line lets rows other than tests through only with csv or jsonl.
    return options.format == ReportFormat::facts || options.format == ReportFormat::html ||
           options.format == ReportFormat::xlsx || options.rows != ReportRows::tests;
}

std::optional<std::int64_t> read_date(const std::string& text) {
    // The length is compared first, so that the fixed positions read here and below exist.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    // Checking the eight digit positions keeps signs and blanks, which std::stoi would accept, out
    // of the numbers, and means that it finds digits in each part.
    for (const std::size_t at : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!is_ascii_digit(text[at])) {
            return std::nullopt;
        }
    }
    // The parts start at offsets 0, 5 and 8, so 2024-03-04 gives 2024, 3 and 4.
    const std::int32_t year = std::stoi(text.substr(0, 4));
    const int month = std::stoi(text.substr(5, 2));
    const int day = std::stoi(text.substr(8, 2));
    if (!is_valid_date(year, month, day)) {
        return std::nullopt;
    }
    return day_number(year, month, day);
}

// CLI11 reports through exceptions; they end here, as return values.
CommandLine read_command_line(int argc, const char* const* argv, std::FILE* output, std::FILE* errors,
                              const std::string& lab_settings_path) {
    CLI::App app("", "quorvil-report");
    ReportOptions options;
    OptionTexts texts;
    describe(app, options, texts);
    app.footer("Where --roster and --fluent are not given, they come from the settings the drill reads: " +
               lab_settings_path + ", then quorvil.ini in the folder of each FILE, a later file winning.");
    try {
        // CLI11's help and version exceptions derive from ParseError, so their handlers must come
        // before the general one. Otherwise asking for help would be reported as a usage error
        // with status 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), output);
        return {std::nullopt, 0};
    } catch (const CLI::CallForVersion&) {
        std::fprintf(output, "%s\n", app.version().c_str());
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& error) {
        std::fprintf(errors, "quorvil-report: %s\n%s", error.what(), USAGE_LINE);
        return {std::nullopt, EXIT_USAGE};
    }
    options.format = FORMATS.at(texts.format);
    // A roster gathers the spellings that fold together.
    options.fold_names = options.fold_names || options.format == ReportFormat::roster;
    options.rows = ROWS.at(texts.rows);
    // Recorded separately because the number alone cannot tell a limit of 3 given on the command
    // line from the default of 30 tenths.
    options.fluent_given = !texts.fluent.empty();
    if (options.fluent_given) {
        // The optional holds a value here, because fluent_problem put the same text through the
        // same function during parsing.
        options.fluent_tenths = *fluent_tenths_in(texts.fluent);
    }
    const bool rows_written = options.format == ReportFormat::csv || options.format == ReportFormat::jsonl;
    // The rules that join two options are checked here, since a CLI11 check on one option sees
    // only that option's value.
    if (options.byte_order_mark && options.format != ReportFormat::csv) {
        std::fprintf(errors, "quorvil-report: --bom needs --format csv\n%s", USAGE_LINE);
        return {std::nullopt, EXIT_USAGE};
    }
    // An explicit `--rows tests` passes with every format, as it cannot be told from the default.
    if (options.rows != ReportRows::tests && !rows_written) {
        std::fprintf(errors, "quorvil-report: --rows %s needs --format csv or --format jsonl\n%s", texts.rows.c_str(),
                     USAGE_LINE);
        return {std::nullopt, EXIT_USAGE};
    }
    // A spreadsheet file is written where it is named, never on a terminal.
    if (options.format == ReportFormat::xlsx && options.output_path.empty()) {
        std::fprintf(errors, "quorvil-report: --format xlsx needs -o FILE\n%s", USAGE_LINE);
        return {std::nullopt, EXIT_USAGE};
    }
    // A date not given leaves its optional empty rather than setting a day. A text that is present
    // has already passed date_problem.
    if (!texts.since.empty()) {
        options.since_day = read_date(texts.since);
    }
    if (!texts.until.empty()) {
        options.until_day = read_date(texts.until);
    }
    if (options.files.empty()) {
        options.files.emplace_back("records.txt");
    }
    return {options, 0};
}
