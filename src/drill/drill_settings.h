#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "drill/class_list.h"
#include "platform/disk_interface.h"

// What a teacher sets for the tests, from the settings files and then the command line.

enum class Operations { both, multiply, divide };

constexpr std::int32_t PROBLEMS_PER_TEST = 20;
constexpr std::int32_t MIN_FACTOR_BOUND = 2;
// The largest bound at which every question fits its field and every product fits 32 bits.
constexpr std::int32_t MAX_FACTOR_BOUND = 3162;
constexpr std::size_t PATH_CAPACITY = 4096;

struct DrillSettings {
    std::optional<std::int32_t> bound;  // set, so that the bound is not asked for
    std::int32_t min_bound = MIN_FACTOR_BOUND;
    std::int32_t max_bound = MAX_FACTOR_BOUND;
    Operations operations = Operations::both;
    bool positive_factors = false;
    // Where has_tables, one factor of every problem has a magnitude m for which tables[m] holds.
    bool has_tables = false;
    bool tables[MAX_FACTOR_BOUND + 1] = {};
    std::int32_t problems = PROBLEMS_PER_TEST;
    // The percent of each test drawn for review, and the time within which an answer is fluent.
    std::int32_t review_percent = 0;
    std::int32_t fluent_tenths = 30;
    char records_path[PATH_CAPACITY] = "records.txt";
    // Beside the records unless set elsewhere; empty where none are kept.
    char answers_path[PATH_CAPACITY] = "answers.txt";
    // Where set, the names a student may give.
    char roster_path[PATH_CAPACITY] = "";
    std::optional<ClassList> class_list;
    // Started from a menu, an error waits on the screen for a key.
    bool wait_on_error = false;
};

struct SettingsStreams {
    std::FILE* output;  // for the help and the version
    std::FILE* errors;
};

// The settings to run with, and true; or false, with the exit status, after help or a fault.
bool read_drill_settings(int argc, const char* const* argv, const SettingsStreams& streams, DiskInterface& disk,
                         const char* lab_settings_path, DrillSettings& settings, int& exit_status);

// The smallest magnitude a problem may have a factor of under the tables.
std::int32_t smallest_table(const DrillSettings& settings);
