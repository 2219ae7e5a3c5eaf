#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "drill/class_list.h"
#include "platform/disk_interface.h"

// What a teacher sets for the tests: read from the settings files, then
// from the command line, which wins. Kept in fixed buffers, as the
// rest of the drill is, so that reading them costs the drill nothing of the
// C++ library's heavier parts.

enum class Operations { both, multiply, divide };

constexpr std::int32_t PROBLEMS_PER_TEST = 20;
constexpr std::int32_t MIN_FACTOR_BOUND = 2;
// The largest bound at which every question fits its text field, every
// product fits 32 bits and every value of the range can be drawn.
constexpr std::int32_t MAX_FACTOR_BOUND = 3162;
constexpr std::size_t PATH_CAPACITY = 4096;

struct DrillSettings {
    std::optional<std::int32_t> bound;  // set, so that the bound is not asked for
    std::int32_t min_bound = MIN_FACTOR_BOUND;
    std::int32_t max_bound = MAX_FACTOR_BOUND;
    Operations operations = Operations::both;
    bool positive_factors = false;
    // Where has_tables, one factor of every problem has a magnitude m for
    // which tables[m] is true.
    bool has_tables = false;
    bool tables[MAX_FACTOR_BOUND + 1] = {};
    std::int32_t problems = PROBLEMS_PER_TEST;
    // The share of each test's problems drawn from the student's facts to
    // review, in percent, and the time within which an answer is fluent.
    std::int32_t review_percent = 0;
    std::int32_t fluent_tenths = 30;
    char records_path[PATH_CAPACITY] = "records.txt";
    // Beside the records unless set elsewhere; empty where none are kept.
    char answers_path[PATH_CAPACITY] = "answers.txt";
    // Where set, the names a student may give.
    char roster_path[PATH_CAPACITY] = "";
    std::optional<ClassList> class_list;
    // Started from a menu, whose terminal closes as the drill ends, an error
    // waits on the screen for a key.
    bool wait_on_error = false;
};

struct SettingsStreams {
    std::FILE* output;  // for the help and the version
    std::FILE* errors;
};

// The settings to run with, in `settings`, and true; or false, with the
// exit status, after the help or the version was shown, or after a wrong
// setting was named on `errors`. They are read from the lab's settings file,
// then from the working folder's or the one --settings names, each where it
// is there, then from the options. A settings file is a regular file of
// UTF-8 text of at most 1 MiB, read from `disk`.
bool read_drill_settings(int argc, const char* const* argv, const SettingsStreams& streams, DiskInterface& disk,
                         const char* lab_settings_path, DrillSettings& settings, int& exit_status);

// The smallest magnitude a problem may have a factor of under the tables.
std::int32_t smallest_table(const DrillSettings& settings);
