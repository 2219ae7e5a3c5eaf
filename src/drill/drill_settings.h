#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// What a teacher sets for the tests: read from the class's settings file,
// then from the command line, which wins.

enum class Operations { both, multiply, divide };

struct DrillSettings {
    std::optional<std::int32_t> bound;  // set, so that the bound is not asked for
    std::int32_t min_bound = 2;
    std::int32_t max_bound = 3162;
    Operations operations = Operations::both;
    bool positive_factors = false;
    // tables[m] is true where one factor of every problem may have the
    // magnitude m; empty for every magnitude.
    std::vector<bool> tables;
    std::int32_t problems = 20;
    std::string records_path = "records.txt";
    // Beside the records unless set elsewhere; empty where none are kept.
    std::string answers_path = "answers.txt";
};

constexpr const char* SETTINGS_FILE_NAME = "quorvil.ini";

// The settings to run with; or none, with the exit status, after the help
// or the version was shown, or after a wrong setting was named on `errors`.
struct SettingsOutcome {
    std::optional<DrillSettings> settings;
    int exit_status = 0;
};

SettingsOutcome read_drill_settings(int argc, const char* const* argv, std::FILE* output, std::FILE* errors);

// The smallest magnitude a problem may have a factor of under the tables.
std::int32_t smallest_table(const DrillSettings& settings);
