// What a teacher sets for the tests: read from the settings files, then
// from the command line, which wins. Kept in fixed buffers, as the
// rest of the drill is, so that reading them costs the drill nothing of the
// C++ library's heavier parts.

#include "drill/drill_settings.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "build_config.h"
#include "records/ascii.h"
#include "records/class_files.h"
#include "records/printable_text.h"
#include "records/settings_file.h"

namespace {

// Stands for a refused file, option, roster or answers path alike; help and version end with 0.
constexpr int EXIT_USAGE = 2;
// Leaves room behind a path for the line number that follows it in a message.
constexpr std::size_t PLACE_CAPACITY = PATH_CAPACITY + 24;

// With the lab's settings file in the first %s.
constexpr const char* HELP =
    "Usage: quorvil [OPTIONS]\n"
    "A drill in integer multiplication and division. The settings come from\n"
    "these files, where they are there, and then the options; a later one\n"
    "wins, but for the settings that the first file fixes:\n"
    "  %s\n"
    "  quorvil.ini in this folder, or the file --settings names\n"
    "\n"
    "  --bound N           the factor bound, 2 to 3162; the student is not asked\n"
    "  --min-bound N       the least bound the student may choose (default 2)\n"
    "  --max-bound N       the greatest bound the student may choose (default 3162)\n"
    "  --operations WHICH  both, multiply or divide (default both)\n"
    "  --factors SIGNS     signed, or positive for factors from 1 up (default signed)\n"
    "  --tables LIST       one factor of every problem from these, such as 2-9,11\n"
    "  --problems N        problems per test, 1 to 100 (default 20)\n"
    "  --review P          P percent of each test's problems from the facts the\n"
    "                      student missed or was slow at, 0 to 100 (default 0)\n"
    "  --fluent SECONDS    an answer within this time is fluent, 0.1 to 3600\n"
    "                      (default 3)\n"
    "  --records PATH      where the records go (default records.txt)\n"
    "  --answers PATH      where the answers go, or off (default answers.txt beside\n"
    "                      the records)\n"
    "  --roster FILE       the class list: a name is taken only as it names a\n"
    "                      student there, and recorded as the list spells it\n"
    "  --settings FILE     read FILE instead of quorvil.ini in this folder\n"
    "  --wait-on-error     after an error, wait for a key before ending, so that a\n"
    "                      terminal opened for the drill does not close over it\n"
    "  -h, --help          show this and end\n"
    "  --version           show the version and end\n"
    "\n"
    "In the first file, fixed = KEY, ... keeps those settings from being changed\n"
    "by a later file or an option.\n";

// The settings' keys; each is an option too, with hyphens for underscores.
// The one option without a value, which no settings file sets.
constexpr const char* WAIT_ON_ERROR = "--wait-on-error";

// Has to name the same settings as the branches of apply_setting. Options and the lab's fixed list
// are checked against it, so a setting missing here could be set in a file but neither given as an
// option nor fixed.
constexpr const char* KEYS[] = {"bound",    "min_bound", "max_bound", "operations", "factors", "tables",
                                "problems", "review",    "fluent",    "records",    "answers", "roster"};

// Where a setting was given: a file and line, or an option.
struct SettingPlace {
    // Empty means the setting was not given, which the choice of a default answers path depends
    // on.
    char text[PLACE_CAPACITY] = "";
};

// Where the settings were given that must agree with each other.
struct SettingPlaces {
    SettingPlace bound;
    SettingPlace min_bound;
    SettingPlace max_bound;
    SettingPlace tables;
    SettingPlace records;
    SettingPlace answers;

    // Remembers the place of a setting that is checked against others and ignores other keys. A
    // later source overwrites an earlier one, so a message points to the place whose value won.
    void note(const char* key, const SettingPlace& where) {
        // The first pair spells out its type because the bare braces after it give the compiler
        // nothing to deduce one from. The pointers let the loop write to the members themselves.
        for (auto [name, kept] : {std::pair<const char*, SettingPlace*>{"bound", &bound},
                                  {"min_bound", &min_bound},
                                  {"max_bound", &max_bound},
                                  {"tables", &tables},
                                  {"records", &records},
                                  {"answers", &answers}}) {
            if (std::strcmp(key, name) == 0) {
                *kept = where;
            }
        }
    }
};

// What the teacher wrote is shown as text, never as the bytes that would
// drive a terminal.
void complain(std::FILE* errors, const char* where, const char* what, const char* value = nullptr) {
    if (value != nullptr) {
        std::fprintf(errors, "quorvil: %s: %s, not \"%s\"\n", where, what, printable_text(value).c_str());
    } else {
        std::fprintf(errors, "quorvil: %s: %s\n", where, what);
    }
}

// Takes part of a longer text, so that read_tables can check each end of a range without copying
// it.
std::optional<std::int32_t> number_in(const char* begin, const char* end, std::int32_t low, std::int32_t high) {
    return whole_number_in(std::string_view(begin, static_cast<std::size_t>(end - begin)), low, high);
}

std::optional<std::int32_t> number_in(const char* text, std::int32_t low, std::int32_t high) {
    return whole_number_in(text, low, high);
}

// Magnitudes and ranges of them, such as 2-9,11.
bool read_tables(const char* text, DrillSettings& settings) {
    // Filled apart from the settings, so that a faulty list changes nothing there and a later list
    // replaces an earlier one instead of adding to it. The index is the magnitude itself, hence
    // the extra element.
    bool tables[MAX_FACTOR_BOUND + 1] = {};
    for (const char* item = text;;) {
        const char* end = std::strchr(item, ',');
        end = end != nullptr ? end : item + std::strlen(item);
        // The search stops at the end of the item: in 11,2-9 the dash belongs to the second item
        // and must not turn 11 into a range.
        const char* dash = static_cast<const char*>(std::memchr(item, '-', static_cast<std::size_t>(end - item)));
        const auto first = number_in(item, dash != nullptr ? dash : end, 1, MAX_FACTOR_BOUND);
        // A single number is a range of one. For 2-9,11 the first item gives 2 and 9 and marks
        // eight tables, the second gives 11 and 11. A range written backwards, such as 9-2, is
        // refused below.
        const auto last = dash != nullptr ? number_in(dash + 1, end, 1, MAX_FACTOR_BOUND) : first;
        if (!first || !last || *last < *first) {
            return false;
        }
        for (std::int32_t magnitude = *first; magnitude <= *last; ++magnitude) {
            tables[magnitude] = true;
        }
        if (*end == '\0') {
            break;
        }
        item = end + 1;
    }
    std::memcpy(settings.tables, tables, sizeof tables);
    settings.has_tables = true;
    return true;
}

// A path that does not fit with its terminating zero is refused, not cut, since a cut path would
// name another file. An empty one is refused because an empty path in the settings already means
// no roster, or answers turned off.
bool copy_path(const char* value, char (&path)[PATH_CAPACITY]) {
    const std::size_t length = std::strlen(value);
    if (length == 0 || length >= PATH_CAPACITY) {
        return false;
    }
    std::memcpy(path, value, length + 1);
    return true;
}

// Sets one setting; what is wrong with the value, or null. `wrong_value`
// says whether the message should show the value.
const char* apply_setting(const char* key, const char* value, DrillSettings& settings, bool& wrong_value) {
    // Holds for every return but the last, where the key is at fault and not the value.
    wrong_value = true;
    const auto bound_value = [&](std::int32_t& into) -> const char* {
        const auto read = number_in(value, MIN_FACTOR_BOUND, MAX_FACTOR_BOUND);
        // A refused value leaves the number as it was; the message returned is what stops the
        // caller.
        into = read.value_or(into);
        return read ? nullptr : "must be a whole number from 2 to 3162";
    };
    if (std::strcmp(key, "bound") == 0) {
        // settings.bound is optional, and being set means the student is not asked, so the number
        // is read into a plain integer first.
        std::int32_t bound = 0;
        const char* problem = bound_value(bound);
        settings.bound = bound;
        return problem;
    }
    if (std::strcmp(key, "min_bound") == 0) {
        return bound_value(settings.min_bound);
    }
    if (std::strcmp(key, "max_bound") == 0) {
        return bound_value(settings.max_bound);
    }
    if (std::strcmp(key, "operations") == 0) {
        const bool both = std::strcmp(value, "both") == 0;
        const bool multiply = std::strcmp(value, "multiply") == 0;
        const bool divide = std::strcmp(value, "divide") == 0;
        if (!both && !multiply && !divide) {
            return "must be both, multiply or divide";
        }
        settings.operations = both ? Operations::both : multiply ? Operations::multiply : Operations::divide;
        return nullptr;
    }
    if (std::strcmp(key, "factors") == 0) {
        const bool positive = std::strcmp(value, "positive") == 0;
        if (!positive && std::strcmp(value, "signed") != 0) {
            return "must be signed or positive";
        }
        settings.positive_factors = positive;
        return nullptr;
    }
    if (std::strcmp(key, "tables") == 0) {
        return read_tables(value, settings) ? nullptr : "must be numbers and ranges from 1 to 3162 such as 2-9,11";
    }
    if (std::strcmp(key, "problems") == 0) {
        const auto problems = number_in(value, 1, 100);
        settings.problems = problems.value_or(settings.problems);
        return problems ? nullptr : "must be a whole number from 1 to 100";
    }
    if (std::strcmp(key, "review") == 0) {
        const auto percent = number_in(value, 0, 100);
        settings.review_percent = percent.value_or(settings.review_percent);
        return percent ? nullptr : "must be a whole number from 0 to 100";
    }
    if (std::strcmp(key, "fluent") == 0) {
        // Kept in tenths of a second, the unit in which answer times are kept too: an answer after
        // 2960 ms counts as (2960 + 50) / 100 = 30.
        const auto tenths = fluent_tenths_in(value);
        settings.fluent_tenths = tenths.value_or(settings.fluent_tenths);
        return tenths ? nullptr : FLUENT_RULE;
    }
    if (std::strcmp(key, "records") == 0) {
        return copy_path(value, settings.records_path) ? nullptr : "must name a file";
    }
    if (std::strcmp(key, "roster") == 0) {
        return copy_path(value, settings.roster_path) ? nullptr : "must name a file";
    }
    if (std::strcmp(key, "answers") == 0) {
        // The word off is taken before any path, so a file of that name has to be written with its
        // folder, such as ./off.
        if (std::strcmp(value, "off") == 0) {
            settings.answers_path[0] = '\0';
            return nullptr;
        }
        return copy_path(value, settings.answers_path) ? nullptr : "must name a file, or be off";
    }
    // Reached from a settings file; apply_options turns unknown keys away before it calls this.
    wrong_value = false;
    return "unknown setting";
}

// The settings the lab's file fixes, so that no later file or option
// changes them.
struct FixedSettings {
    // Named in the message to whoever tries to change a fixed setting.
    std::string by;  // the lab's file
    std::vector<std::string> keys;

    // Compares the text of the keys, as one side is a std::string. A key can be fixed without the
    // lab's file setting it, and then its default is what stays.
    bool fixes(const char* key) const { return std::find(keys.begin(), keys.end(), key) != keys.end(); }
};

bool is_key(std::string_view key) {
    return std::any_of(std::begin(KEYS), std::end(KEYS), [&](const char* known) { return key == known; });
}

// The keys of `fixed = bound, operations`; false where one is none.
bool read_fixed(const std::string& value, const std::string& path, FixedSettings& fixed) {
    std::string_view list = value;
    for (;;) {
        // Without a comma the position is npos and substr takes all that is left. In "bound,
        // operations" the comma is at 5, so 6 bytes are removed and " operations" remains, whose
        // space is then trimmed.
        const std::size_t comma = list.find(',');
        std::string_view key = list.substr(0, comma);
        while (!key.empty() && key.front() == ' ') {
            key.remove_prefix(1);
        }
        while (!key.empty() && key.back() == ' ') {
            key.remove_suffix(1);
        }
        // An empty item is no key either, so a trailing or doubled comma makes the whole list
        // wrong.
        if (!is_key(key)) {
            return false;
        }
        // Keys are added to those already there, so several fixed lines in the lab's file add up.
        fixed.keys.emplace_back(key);
        if (comma == std::string_view::npos) {
            fixed.by = path;
            return true;
        }
        list.remove_prefix(comma + 1);
    }
}

// Which of the files a setting was read from.
enum class SettingsSource { lab, folder };

// Sets what one line of a settings file sets; false, with the message
// written, for a wrong line.
bool read_settings_line(const SettingLine& line, const char* path, SettingsSource source, DrillSettings& settings,
                        SettingPlaces& places, FixedSettings& fixed, std::FILE* errors) {
    SettingPlace where;
    std::snprintf(where.text, sizeof where.text, "%s", line.place.c_str());
    const char* key = line.key.c_str();
    const char* value = line.value.c_str();
    // Handled before apply_setting, which does not know this word and would call it an unknown
    // setting.
    if (line.key == "fixed") {
        if (source != SettingsSource::lab) {
            complain(errors, where.text, "only the lab's settings file fixes settings");
            return false;
        }
        if (!read_fixed(line.value, path, fixed)) {
            std::fprintf(errors, "quorvil: %s: fixed must list settings, such as bound, operations, not \"%s\"\n",
                         where.text, printable_text(value).c_str());
            return false;
        }
        return true;
    }
    // The lab's own file is exempt, so there a setting may stand before or after the line that
    // fixes it.
    if (source != SettingsSource::lab && fixed.fixes(key)) {
        std::fprintf(errors, "quorvil: %s: %s is fixed by %s\n", where.text, key, fixed.by.c_str());
        return false;
    }
    bool wrong_value = false;
    if (const char* problem = apply_setting(key, value, settings, wrong_value)) {
        // With a wrong value the key is one of the known settings and is printed as it is; an
        // unknown key is the teacher's own text and goes through printable_text.
        if (wrong_value) {
            std::fprintf(errors, "quorvil: %s: %s %s, not \"%s\"\n", where.text, key, problem,
                         printable_text(value).c_str());
        } else {
            std::fprintf(errors, "quorvil: %s: %s: %s\n", where.text, problem, printable_text(key).c_str());
        }
        return false;
    }
    // Noted only once the value has been accepted.
    places.note(key, where);
    return true;
}

// False, with the message written, where the file cannot be read or at its
// first wrong line.
bool read_settings_from(DiskInterface& disk, const char* path, SettingsSource source, bool must_exist,
                        DrillSettings& settings, SettingPlaces& places, FixedSettings& fixed, std::FILE* errors) {
    const SettingsFile file = read_settings_file(disk, path, must_exist);
    if (!file.trouble.empty()) {
        std::fprintf(errors, "quorvil: %s\n", file.trouble.c_str());
        return false;
    }
    // Lines take effect one by one, so after a wrong line the settings hold those before it and
    // must not be used.
    for (const SettingLine& line : file.settings) {
        if (!read_settings_line(line, path, source, settings, places, fixed, errors)) {
            return false;
        }
    }
    return true;
}

// The key of an option, such as min_bound for --min-bound; false for a
// word that is no option.
bool key_of(const char* option, std::size_t length, char (&key)[32]) {
    // The name without its two hyphens has to leave room for the terminating zero: at most 31
    // bytes fit. Two hyphens alone, or a single-hyphen word, is no option.
    if (length < 3 || length >= sizeof key + 2 || std::strncmp(option, "--", 2) != 0) {
        return false;
    }
    for (std::size_t i = 2; i < length; ++i) {
        // Hyphen and underscore change places, so that --min-bound gives min_bound while
        // --min_bound gives min-bound, which matches no key. Only the spelling shown in the help
        // is accepted.
        key[i - 2] = option[i] == '-' ? '_' : option[i] == '_' ? '-' : option[i];
    }
    key[length - 2] = '\0';
    return true;
}

// The settings must allow a problem: a bound within its limits, and a
// table within the bound.
bool settings_agree(const DrillSettings& settings, const SettingPlaces& places, std::FILE* errors) {
    char what[128];
    if (settings.min_bound > settings.max_bound) {
        std::snprintf(what, sizeof what, "max_bound %d is below min_bound %d", settings.max_bound, settings.min_bound);
        complain(errors, places.max_bound.text[0] != '\0' ? places.max_bound.text : places.min_bound.text, what);
        return false;
    }
    // Every problem needs a factor from the tables, and draw_allowed draws until it finds one, so
    // a bound below the smallest table would keep it drawing without end. With min_bound 2 and
    // tables 7-9 this is 7, and a bound of 6 is refused.
    const std::int32_t low = std::max(settings.min_bound, smallest_table(settings));
    if (settings.bound && *settings.bound < low) {
        if (*settings.bound < settings.min_bound) {
            std::snprintf(what, sizeof what, "bound %d is below min_bound %d", *settings.bound, settings.min_bound);
        } else {
            std::snprintf(what, sizeof what, "bound %d is below every table", *settings.bound);
        }
        complain(errors, places.bound.text, what);
        return false;
    }
    if (settings.bound && *settings.bound > settings.max_bound) {
        std::snprintf(what, sizeof what, "bound %d is above max_bound %d", *settings.bound, settings.max_bound);
        complain(errors, places.bound.text, what);
        return false;
    }
    // Matters where the student chooses the bound: with tables from 20 up and max_bound 12, no
    // choice would allow a problem. Larger tables beyond the limit do no harm as long as the
    // smallest is within it.
    if (low > settings.max_bound) {
        std::snprintf(what, sizeof what, "no table is within max_bound %d", settings.max_bound);
        complain(errors, places.tables.text, what);
        return false;
    }
    return true;
}

void answers_beside_records(DrillSettings& settings) {
    std::snprintf(settings.answers_path, sizeof settings.answers_path, "%s",
                  answers_beside(settings.records_path).c_str());
}

// The answers go to a file of their own: written into the records, they
// would be skipped there, and the report would read them as no answers.
bool answers_apart_from_records(DiskInterface& disk, const DrillSettings& settings, const SettingPlaces& places,
                                std::FILE* errors) {
    if (settings.answers_path[0] == '\0') {
        return true;
    }
    // Comparing identities finds one file behind two different paths, and comparing the paths
    // covers a file that has no identity to offer. The test that records has a value is needed
    // because two empty optionals compare equal, which would refuse two separate files.
    const std::optional<FileIdentity> records = disk.identity_of(settings.records_path);
    if (std::strcmp(settings.answers_path, settings.records_path) != 0 &&
        !(records && records == disk.identity_of(settings.answers_path))) {
        return true;
    }
    // Where no answers path was given it was derived from the records path, so that is the setting
    // to point to.
    const SettingPlace& where = places.answers.text[0] != '\0' ? places.answers : places.records;
    complain(errors, where.text, "the answers would go into the records file");
    return false;
}

// The value of an option: after its = or in the next word.
const char* value_of(int argc, const char* const* argv, int& i, const char* equals) {
    // An option ending in = has an empty value, not a missing one, and apply_setting judges it.
    if (equals != nullptr) {
        return equals + 1;
    }
    // Moves the caller's index on, so that the value is not taken for the next option.
    return i + 1 < argc ? argv[++i] : nullptr;
}

// Applies the command line's settings; false with the message written.
bool apply_options(int argc, const char* const* argv, DrillSettings& settings, SettingPlaces& places,
                   const FixedSettings& fixed, std::FILE* errors) {
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (std::strcmp(word, WAIT_ON_ERROR) == 0) {
            // Already acted on by read_drill_settings before any file was read.
            continue;
        }
        // The first = ends the name, so a path may contain more of them. For --bound=20 the length
        // is 7 and the key is bound.
        const char* equals = std::strchr(word, '=');
        char key[32];
        const std::size_t length = equals != nullptr ? static_cast<std::size_t>(equals - word) : std::strlen(word);
        SettingPlace option;
        std::snprintf(option.text, sizeof option.text, "%.*s", static_cast<int>(length), word);
        const bool is_option = key_of(word, length, key);
        // key is filled only when key_of succeeds, so is_option has to be tested before it is
        // read.
        if (!is_option || (!is_key(key) && std::strcmp(key, "settings") != 0)) {
            complain(
                errors, option.text,
                is_option ? "unknown option (quorvil --help lists them)" : "not an option (quorvil --help lists them)");
            return false;
        }
        const char* value = value_of(argc, argv, i, equals);
        if (value == nullptr) {
            complain(errors, option.text, "needs a value (quorvil --help lists the options)");
            return false;
        }
        // The file has been read by now; the option is passed over only after value_of, so that
        // its file name is passed over as well.
        if (std::strcmp(key, "settings") == 0) {
            continue;
        }
        if (fixed.fixes(key)) {
            std::fprintf(errors, "quorvil: %s: %s is fixed by %s\n", option.text, key, fixed.by.c_str());
            return false;
        }
        bool wrong_value = false;
        if (const char* problem = apply_setting(key, value, settings, wrong_value)) {
            complain(errors, option.text, problem, value);
            return false;
        }
        places.note(key, option);
    }
    return true;
}

// The file named by --settings, or none.
const char* settings_file_named(int argc, const char* const* argv) {
    const char* named = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--settings=", 11) == 0) {
            named = argv[i] + 11;
        } else if (std::strcmp(argv[i], "--settings") == 0 && i + 1 < argc) {
            named = argv[++i];
        }
    }
    return named;
}

}  // namespace

// Without tables the loop does not run and the result is 1, which restricts nothing since bounds
// start at 2. The drill uses it too, to raise a bound the student types.
std::int32_t smallest_table(const DrillSettings& settings) {
    for (std::int32_t magnitude = 1; settings.has_tables && magnitude <= MAX_FACTOR_BOUND; ++magnitude) {
        if (settings.tables[magnitude]) {
            return magnitude;
        }
    }
    return 1;
}

// The settings to run with, in `settings`, and true; or false, with the
// exit status, after the help or the version was shown, or after a wrong
// setting was named on `errors`. They are read from the lab's settings file,
// then from the working folder's or the one --settings names, each where it
// is there, then from the options. A settings file is a regular file of
// UTF-8 text of at most 1 MiB, read from `disk`.
bool read_drill_settings(int argc, const char* const* argv, const SettingsStreams& streams, DiskInterface& disk,
                         const char* lab_settings_path, DrillSettings& settings, int& exit_status) {
    std::FILE* const output = streams.output;
    std::FILE* const errors = streams.errors;
    exit_status = 0;
    // Comes before any file is read, so that help is shown even where a settings file is wrong,
    // and so that waiting on an error is already set when the first error can arise.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            // HELP is itself the format string, so a percent sign added to its text has to be
            // doubled.
            std::fprintf(output, HELP, lab_settings_path);
            return false;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fprintf(output, "quorvil %s\n", PROGRAM_VERSION);
            return false;
        }
        settings.wait_on_error = settings.wait_on_error || std::strcmp(argv[i], WAIT_ON_ERROR) == 0;
    }
    // Set ahead of the steps that can fail, so that each of them just returns false.
    exit_status = EXIT_USAGE;
    SettingPlaces places;
    FixedSettings fixed;
    const char* named = settings_file_named(argc, argv);
    const char* folder_file = named != nullptr ? named : SETTINGS_FILE_NAME;
    // The order decides which value wins, and the lab's file must have filled fixed before the
    // others are tested against it. Agreement is checked last because a later source may resolve a
    // conflict: min_bound 50 in one file and max_bound 40 in the next are fine once --min-bound 10
    // follows.
    if (!read_settings_from(disk, lab_settings_path, SettingsSource::lab, false, settings, places, fixed, errors) ||
        !read_settings_from(disk, folder_file, SettingsSource::folder, named != nullptr, settings, places, fixed,
                            errors) ||
        !apply_options(argc, argv, settings, places, fixed, errors) || !settings_agree(settings, places, errors)) {
        return false;
    }
    std::string trouble;
    // Only the path that won is read. Without one, class_list stays empty and the drill takes any
    // name.
    if (settings.roster_path[0] != '\0' &&
        !(settings.class_list = read_class_list(disk, settings.roster_path, trouble))) {
        std::fprintf(errors, "quorvil: %s\n", trouble.c_str());
        return false;
    }
    // The place is tested and not the path, since an empty path may also mean off. This waits
    // until the records path is final, because the default is derived from it.
    if (places.answers.text[0] == '\0') {
        answers_beside_records(settings);
    }
    if (!answers_apart_from_records(disk, settings, places, errors)) {
        return false;
    }
    exit_status = 0;
    return true;
}
