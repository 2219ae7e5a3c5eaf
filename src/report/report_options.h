#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

enum class ReportFormat { table, tests, facts, csv, jsonl, html, xlsx, roster };

// What each row of CSV and JSON lines is.
enum class ReportRows { tests, answers, facts };

// Answered right within this limit, a fact is fluent.
constexpr std::int64_t DEFAULT_FLUENT_TENTHS = 30;

struct ReportOptions {
    ReportFormat format = ReportFormat::table;
    ReportRows rows = ReportRows::tests;
    std::int64_t fluent_tenths = DEFAULT_FLUENT_TENTHS;  // of a second
    bool fluent_given = false;                           // on the command line
    std::string output_path;                             // empty for standard output
    std::string title;                                   // heads the terminal views and the page
    std::string roster_path;                             // empty for none
    std::vector<std::string> files;
    std::vector<std::string> students;
    // Day numbers of the first and last starting day to report, inclusive.
    std::optional<std::int64_t> since_day;
    std::optional<std::int64_t> until_day;
    bool fold_names = false;
    bool byte_order_mark = false;
    // Not an option: the columns of the terminal written to, 0 for a file or a pipe.
    std::size_t output_columns = 0;  // before CSV, for spreadsheets that guess the encoding
    bool strict = false;
    bool quiet = false;
};

// Whether the answers beside the records are read for what is shown.
bool shows_answers(const ReportOptions& options);

constexpr int EXIT_USAGE = 2;
constexpr const char* USAGE_LINE = "Usage: quorvil-report [OPTIONS] [FILE...]\n";

// The options to run with; or none, with the exit status, after help or a usage error.
struct CommandLine {
    std::optional<ReportOptions> options;
    int exit_status = 0;
};

// The options of the command line; the help names the lab's settings file.
CommandLine read_command_line(int argc, const char* const* argv, std::FILE* output, std::FILE* errors,
                              const std::string& lab_settings_path);

// The day number of a date written YYYY-MM-DD, or none.
std::optional<std::int64_t> read_date(const std::string& text);
