#include "drill/drill_settings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "build_config.h"
#include "records/ascii.h"

namespace {

constexpr int EXIT_USAGE = 2;
constexpr std::int32_t LOWEST_BOUND = 2;
constexpr std::int32_t HIGHEST_BOUND = 3162;
constexpr const char* UNKNOWN = "unknown setting";
#ifdef _WIN32
constexpr const char* FOLDER_SEPARATORS = "/\\";
#else
constexpr const char* FOLDER_SEPARATORS = "/";
#endif
constexpr const char* OPTIONS[] = {"--bound",   "--min-bound", "--max-bound", "--operations",
                                   "--factors", "--tables",    "--problems",  "--records",
                                   "--answers", "--settings",  "--help",      "--version"};

constexpr const char* HELP =
    "Usage: quorvil [OPTIONS]\n"
    "A drill in integer multiplication and division. With no options, the\n"
    "settings come from quorvil.ini in this folder, if there is one.\n"
    "\n"
    "  --bound N           the factor bound, 2 to 3162; the student is not asked\n"
    "  --min-bound N       the least bound the student may choose (default 2)\n"
    "  --max-bound N       the greatest bound the student may choose (default 3162)\n"
    "  --operations WHICH  both, multiply or divide (default both)\n"
    "  --factors SIGNS     signed, or positive for factors from 1 up (default signed)\n"
    "  --tables LIST       one factor of every problem from these, such as 2-9,11\n"
    "  --problems N        problems per test, 1 to 100 (default 20)\n"
    "  --records PATH      where the records go (default records.txt)\n"
    "  --answers PATH      where the answers go, or off (default answers.txt beside\n"
    "                      the records)\n"
    "  --settings FILE     read the settings from FILE instead of quorvil.ini\n"
    "  --help              show this and end\n"
    "  --version           show the version and end\n";

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A whole number from low to high, written with digits alone.
std::optional<std::int32_t> number_in(const std::string& text, std::int32_t low, std::int32_t high) {
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    for (const char c : text) {
        if (!is_ascii_digit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value >= low && value <= high ? std::optional<std::int32_t>(value) : std::nullopt;
}

// Magnitudes and ranges of them, such as 2-9,11.
bool read_tables(const std::string& text, std::vector<bool>& tables) {
    tables.assign(HIGHEST_BOUND + 1, false);
    std::size_t at = 0;
    do {
        const std::size_t comma = text.find(',', at);
        const std::string item = trimmed(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        const std::size_t dash = item.find('-');
        const auto first = number_in(trimmed(item.substr(0, dash)), 1, HIGHEST_BOUND);
        const auto last =
            dash == std::string::npos ? first : number_in(trimmed(item.substr(dash + 1)), 1, HIGHEST_BOUND);
        if (!first || !last || *last < *first) {
            return false;
        }
        for (std::int32_t magnitude = *first; magnitude <= *last; ++magnitude) {
            tables[static_cast<std::size_t>(magnitude)] = true;
        }
        at = comma == std::string::npos ? std::string::npos : comma + 1;
    } while (at != std::string::npos);
    return true;
}

// Sets one setting; what is wrong with the value, or an empty text.
std::string apply_setting(const std::string& key, const std::string& value, DrillSettings& settings) {
    const auto bound_value = [&](std::int32_t& into) -> std::string {
        const auto read = number_in(value, LOWEST_BOUND, HIGHEST_BOUND);
        if (!read) {
            return "must be a whole number from 2 to 3162, not \"" + value + "\"";
        }
        into = *read;
        return {};
    };
    if (key == "bound") {
        std::int32_t bound = 0;
        std::string problem = bound_value(bound);
        settings.bound = bound;
        return problem;
    }
    if (key == "min_bound") {
        return bound_value(settings.min_bound);
    }
    if (key == "max_bound") {
        return bound_value(settings.max_bound);
    }
    if (key == "operations") {
        if (value == "both" || value == "multiply" || value == "divide") {
            settings.operations = value == "both"       ? Operations::both
                                  : value == "multiply" ? Operations::multiply
                                                        : Operations::divide;
            return {};
        }
        return "must be both, multiply or divide, not \"" + value + "\"";
    }
    if (key == "factors") {
        if (value == "signed" || value == "positive") {
            settings.positive_factors = value == "positive";
            return {};
        }
        return "must be signed or positive, not \"" + value + "\"";
    }
    if (key == "tables") {
        return read_tables(value, settings.tables)
                   ? std::string()
                   : "must be numbers and ranges from 1 to 3162 such as 2-9,11, not \"" + value + "\"";
    }
    if (key == "problems") {
        const auto problems = number_in(value, 1, 100);
        if (!problems) {
            return "must be a whole number from 1 to 100, not \"" + value + "\"";
        }
        settings.problems = *problems;
        return {};
    }
    if (key == "records" || key == "answers") {
        if (value.empty()) {
            return "must name a file";
        }
        (key == "records" ? settings.records_path : settings.answers_path) =
            value == "off" && key == "answers" ? "" : value;
        return {};
    }
    return UNKNOWN;
}

// Where each setting was given, for a message about how they agree.
struct Sources {
    std::string bound;
    std::string min_bound;
    std::string max_bound;
    std::string tables;
    std::string answers;

    void note(const std::string& key, const std::string& where) {
        for (auto [name, kept] : {std::pair<const char*, std::string*>{"bound", &bound},
                                  {"min_bound", &min_bound},
                                  {"max_bound", &max_bound},
                                  {"tables", &tables},
                                  {"answers", &answers}}) {
            if (key == name) {
                *kept = where;
            }
        }
    }
};

void complain(std::FILE* errors, const std::string& where, const std::string& what) {
    std::fprintf(errors, "quorvil: %s: %s\n", where.c_str(), what.c_str());
}

// False, with the message written, at the first wrong line.
bool read_settings_file(const std::string& path, bool must_exist, DrillSettings& settings, Sources& sources,
                        std::FILE* errors) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        if (!must_exist && errno == ENOENT) {
            return true;
        }
        complain(errors, path, std::strerror(errno));
        return false;
    }
    char buffer[4096];
    bool good = true;
    for (int number = 1; good && std::fgets(buffer, sizeof buffer, file) != nullptr; ++number) {
        const std::string line = trimmed(std::string(buffer).substr(0, std::strcspn(buffer, "\n")));
        if (line.empty() || line[0] == '#' || line[0] == ';') {
            continue;
        }
        const std::string where = path + ":" + std::to_string(number);
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            complain(errors, where, "not a setting of the form key = value: " + line);
            good = false;
            continue;
        }
        const std::string key = trimmed(line.substr(0, equals));
        const std::string problem = apply_setting(key, trimmed(line.substr(equals + 1)), settings);
        if (!problem.empty()) {
            complain(errors, where, problem == UNKNOWN ? "unknown setting: " + key : key + " " + problem);
            good = false;
        }
        sources.note(key, where);
    }
    const bool read = std::ferror(file) == 0;
    std::fclose(file);
    if (good && !read) {
        complain(errors, path, "could not be read");
    }
    return good && read;
}

// The settings' key of an option: --min-bound is min_bound.
std::string key_of(const std::string& option) {
    std::string key = option.substr(2);
    for (char& c : key) {
        c = c == '-' ? '_' : c;
    }
    return key;
}

struct Word {
    std::string option;
    std::string value;
    bool has_value;
};

// The command line's options, each with its value, as --key value or
// --key=value; none, with the message written, for a word that is none.
std::optional<std::vector<Word>> options_of(int argc, const char* const* argv, std::FILE* errors) {
    std::vector<Word> words;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word.rfind("--", 0) != 0 || word.size() == 2) {
            complain(errors, word, "not an option (quorvil --help lists them)");
            return std::nullopt;
        }
        const std::size_t equals = word.find('=');
        const std::string option = word.substr(0, equals);
        if (std::find(std::begin(OPTIONS), std::end(OPTIONS), option) == std::end(OPTIONS)) {
            complain(errors, option, "unknown option (quorvil --help lists them)");
            return std::nullopt;
        }
        if (equals != std::string::npos) {
            words.push_back({word.substr(0, equals), word.substr(equals + 1), true});
        } else if (word == "--help" || word == "--version") {
            words.push_back({word, {}, false});
        } else if (i + 1 < argc) {
            words.push_back({word, argv[++i], true});
        } else {
            words.push_back({word, {}, false});
        }
    }
    return words;
}

// The settings must allow a problem: a bound within its limits, and a
// table within the bound.
bool settings_agree(const DrillSettings& settings, const Sources& sources, std::FILE* errors) {
    if (settings.min_bound > settings.max_bound) {
        complain(errors, sources.max_bound.empty() ? sources.min_bound : sources.max_bound,
                 "max_bound " + std::to_string(settings.max_bound) + " is below min_bound " +
                     std::to_string(settings.min_bound));
        return false;
    }
    const std::int32_t low = std::max(settings.min_bound, smallest_table(settings));
    if (settings.bound && *settings.bound < low) {
        complain(errors, sources.bound,
                 "bound " + std::to_string(*settings.bound) +
                     (*settings.bound < settings.min_bound ? " is below min_bound " + std::to_string(settings.min_bound)
                                                           : " is below every table"));
        return false;
    }
    if (settings.bound && *settings.bound > settings.max_bound) {
        complain(
            errors, sources.bound,
            "bound " + std::to_string(*settings.bound) + " is above max_bound " + std::to_string(settings.max_bound));
        return false;
    }
    if (low > settings.max_bound) {
        complain(errors, sources.tables, "no table is within max_bound " + std::to_string(settings.max_bound));
        return false;
    }
    return true;
}

// A file in the folder of another.
std::string beside(const std::string& path, const char* name) {
    const std::size_t folder_end = path.find_last_of(FOLDER_SEPARATORS);
    return folder_end == std::string::npos ? name : path.substr(0, folder_end + 1) + name;
}

}  // namespace

std::int32_t smallest_table(const DrillSettings& settings) {
    for (std::size_t magnitude = 1; magnitude < settings.tables.size(); ++magnitude) {
        if (settings.tables[magnitude]) {
            return static_cast<std::int32_t>(magnitude);
        }
    }
    return 1;
}

SettingsOutcome read_drill_settings(int argc, const char* const* argv, std::FILE* output, std::FILE* errors) {
    const std::optional<std::vector<Word>> words = options_of(argc, argv, errors);
    if (!words) {
        return {std::nullopt, EXIT_USAGE};
    }
    std::string settings_file = SETTINGS_FILE_NAME;
    bool named = false;
    for (const Word& word : *words) {
        if (word.option == "--help") {
            std::fputs(HELP, output);
            return {std::nullopt, 0};
        }
        if (word.option == "--version") {
            std::fprintf(output, "quorvil %s\n", PROGRAM_VERSION);
            return {std::nullopt, 0};
        }
        if (word.option == "--settings") {
            if (!word.has_value) {
                complain(errors, word.option, "needs a value (quorvil --help lists the options)");
                return {std::nullopt, EXIT_USAGE};
            }
            settings_file = word.value;
            named = true;
        }
    }
    DrillSettings settings;
    Sources sources;
    if (!read_settings_file(settings_file, named, settings, sources, errors)) {
        return {std::nullopt, EXIT_USAGE};
    }
    for (const Word& word : *words) {
        if (word.option == "--settings") {
            continue;
        }
        if (!word.has_value) {
            complain(errors, word.option, "needs a value (quorvil --help lists the options)");
            return {std::nullopt, EXIT_USAGE};
        }
        const std::string key = key_of(word.option);
        const std::string problem = apply_setting(key, word.value, settings);
        if (!problem.empty()) {
            complain(errors, word.option, problem);
            return {std::nullopt, EXIT_USAGE};
        }
        sources.note(key, word.option);
    }
    if (!settings_agree(settings, sources, errors)) {
        return {std::nullopt, EXIT_USAGE};
    }
    if (sources.answers.empty()) {
        settings.answers_path = beside(settings.records_path, "answers.txt");
    }
    return {settings, 0};
}
