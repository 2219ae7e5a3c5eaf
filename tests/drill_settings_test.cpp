// What a teacher sets, from the class's settings file and the command line:
// read as meant, or refused with one message and status 2 before the drill
// starts.

#include "drill/drill_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_config.h"
#include "scratch_directory.h"
#include "temporary_stream.h"

namespace {

// Each test writes small settings files into a scratch directory, calls the settings reader in
// this process and compares what came back. read_with builds the argument list, catches both
// streams and packs the outcome into one SettingsRun. Files must be written before read_with is
// called, and a test may rewrite them and read again, since a read starts from fresh settings.
// Good input is checked value by value in the Settings tests. Refused input runs as a table of
// WrongCase rows through one test, which compares the whole message.
struct SettingsRun {
    bool read;
    int exit_status;
    DrillSettings settings;
    std::string output;
    std::string errors;
};

// The lab's settings file, as the tests place it.
constexpr const char* LAB_FILE = "lab.ini";

// Takes its words by value because it puts the program's name in front, where argv[0] belongs.
// That insertion must come before the loop: argv borrows the strings' buffers, and a later change
// to the vector could leave those pointers dangling.
SettingsRun read_with(std::vector<std::string> words) {
    words.insert(words.begin(), "quorvil");
    std::vector<const char*> argv;
    for (const std::string& word : words) {
        argv.push_back(word.c_str());
    }
    // Standard output and standard error are caught apart, so that a test can tell a message sent
    // to the wrong one. The braces on run give exit_status a defined 0 even where the reader does
    // not set it.
    const TemporaryStream output;
    const TemporaryStream errors;
    SettingsRun run{};
    // argv has no closing null pointer, unlike the one main receives, so the count passed with it
    // is what bounds the reading. LAB_FILE stands in the working folder, next to quorvil.ini.
    run.read = read_drill_settings(static_cast<int>(argv.size()), argv.data(), {output.get(), errors.get()},
                                   system_disk(), LAB_FILE, run.settings, run.exit_status);
    // Copied out before returning, because both streams end with this function.
    run.output = output.contents();
    run.errors = errors.contents();
    return run;
}

// Adds nothing to its base but the name the tests are reported under. WrongSettings builds on it
// too.
class Settings : public InScratchDirectory {};

// Neither lab.ini nor quorvil.ini is written here. Their absence is no error, whereas a file named
// with --settings must exist, as the row settings_file_missing shows.
TEST_F(Settings, AreTheDefaultsWithoutAFileOrOptions) {
    const SettingsRun run = read_with({});
    ASSERT_TRUE(run.read);
    const DrillSettings& settings = run.settings;
    // The bound is optional and has no default number, so unset can be told from any value a
    // teacher chose. The two limits do have defaults, and these are the ones the messages in the
    // table below quote.
    EXPECT_FALSE(settings.bound.has_value());
    EXPECT_EQ(settings.min_bound, 2);
    EXPECT_EQ(settings.max_bound, 3162);
    EXPECT_EQ(settings.operations, Operations::both);
    EXPECT_FALSE(settings.positive_factors);
    EXPECT_FALSE(settings.has_tables);
    EXPECT_EQ(settings.problems, 20);
    EXPECT_STREQ(settings.records_path, "records.txt");
    EXPECT_STREQ(settings.answers_path, "answers.txt");
    EXPECT_EQ(run.output + run.errors, "");
}

TEST_F(Settings, ComeFromTheClassFileAndTheCommandLineWins) {
    // One file gathers the forms that must be accepted: both comment signs, an empty line, an
    // indented key, an equals sign with and without blanks, blanks around the commas of a list,
    // and a single line ending in CR LF.
    write_file("quorvil.ini",
               "# Class 3B\n\n; the sevens this week\nbound = 9\n  tables = 2-4, 7 ,11\n"
               "operations=multiply\nfactors = positive\r\nproblems = 5\nrecords = ../shared/records.txt\n"
               "review = 50\nfluent = 2.5\n");
    // Options come in both forms, with the value as the next word and after an equals sign. They
    // replace problems 5 by 8, multiply by divide and review 50 by 30, while the keys they leave
    // alone keep the file's values.
    const SettingsRun run = read_with({"--problems", "8", "--operations=divide", "--review", "30"});
    ASSERT_TRUE(run.read) << run.errors;
    const DrillSettings& settings = run.settings;
    EXPECT_EQ(settings.bound, 9);
    std::vector<std::int32_t> tables;
    // Turns the table flags back into a list, so that a failure prints numbers: "2-4, 7 ,11" must
    // give 2, 3, 4, 7 and 11. Testing has_tables in the loop condition leaves the list empty if no
    // tables were taken. The flags are indexed by the table itself, up to and including
    // MAX_FACTOR_BOUND.
    for (std::int32_t m = 0; settings.has_tables && m <= MAX_FACTOR_BOUND; ++m) {
        if (settings.tables[m]) {
            tables.push_back(m);
        }
    }
    EXPECT_EQ(tables, (std::vector<std::int32_t>{2, 3, 4, 7, 11}));
    EXPECT_EQ(settings.operations, Operations::divide);
    EXPECT_TRUE(settings.positive_factors);
    EXPECT_EQ(settings.problems, 8);
    EXPECT_EQ(settings.review_percent, 30);
    // Seconds are kept as whole tenths, so 2.5 becomes 25, and 4 without a decimal becomes 40.
    // This is why the table below refuses 2.25.
    EXPECT_EQ(settings.fluent_tenths, 25);
    EXPECT_EQ(read_with({"--fluent=4"}).settings.fluent_tenths, 40);
    EXPECT_STREQ(settings.records_path, "../shared/records.txt");
    // The answers go beside the records unless they are set elsewhere.
    EXPECT_STREQ(settings.answers_path, "../shared/answers.txt");
    EXPECT_STREQ(read_with({"--answers", "off"}).settings.answers_path, "");
    // A path given outright is taken as typed and is not moved into ../shared, although the file
    // read here still puts the records there.
    EXPECT_STREQ(read_with({"--answers=mine.txt"}).settings.answers_path, "mine.txt");
}

// As Notepad saves the Windows README's example: a byte-order mark, CR LF.
// And a line is a line however long: a long comment sets nothing, a long
// list is one line.
TEST_F(Settings, AreReadAsEditorsSaveThemAndLineByLine) {
    // The first three bytes are the UTF-8 byte-order mark. Unless they are skipped, the first line
    // does not begin with # and would be refused as no setting. The CR before each line feed must
    // not end up in a value either, or 10 would not be read as a number.
    write_file("quorvil.ini", "\xEF\xBB\xBF# Class 2A: the tables from 2 to 9\r\nbound = 10\r\ntables = 2-9\r\n");
    const SettingsRun marked = read_with({});
    ASSERT_TRUE(marked.read) << marked.errors;
    EXPECT_EQ(marked.settings.bound, 10);
    EXPECT_EQ(smallest_table(marked.settings), 2);

    // The # and 4094 letters make 4095 characters before "bound = 9". A reader taking lines
    // through a 4096-byte buffer, as fgets fills one, would cut exactly there and take the tail of
    // the comment for a setting.
    write_file("quorvil.ini", "#" + std::string(4094, 'x') + "bound = 9\n");
    const SettingsRun comment = read_with({});
    ASSERT_TRUE(comment.read) << comment.errors;
    EXPECT_FALSE(comment.settings.bound.has_value());

    // The numbers 1 to 1500 with their commas come to 6392 characters, well past a 4096-byte
    // buffer, and still make one line.
    std::string list = "1";
    for (int table = 2; table <= 1500; ++table) {
        list += "," + std::to_string(table);
    }
    write_file("quorvil.ini", "tables = " + list + "\nproblems = 7\n");
    const SettingsRun tables = read_with({});
    ASSERT_TRUE(tables.read) << tables.errors;
    // 1500 is the last number of the list, so finding it shows the list was read to its end. That
    // 1501 is unset shows nothing ran past it, and problems shows the next line was still read as
    // a setting of its own.
    EXPECT_TRUE(tables.settings.tables[1500]);
    EXPECT_FALSE(tables.settings.tables[1501]);
    EXPECT_EQ(tables.settings.problems, 7);
}

TEST_F(Settings, ComeFromAnotherFileInsteadWhenOneIsNamed) {
    write_file("quorvil.ini", "problems = 5\n");
    write_file("other.ini", "problems = 7\n");
    // Both files set the same key to different values, so the 7 can come from the named file
    // alone.
    const SettingsRun run = read_with({"--settings", "other.ini"});
    ASSERT_TRUE(run.read) << run.errors;
    EXPECT_EQ(run.settings.problems, 7);
}

// A lab sets every seat up in one file; a class's folder and the command
// line may change what it does not fix.
TEST_F(Settings, ComeFromTheLabsFileThenTheFoldersKeyByKey) {
    // Three layers meet here. The bound is set by the lab alone and stays 9, problems goes from
    // the lab's 5 to the folder's 7, and review goes from the lab's 40 to the command line's 20.
    write_file(LAB_FILE, "bound = 9\nproblems = 5\nrecords = /srv/class/records.txt\nreview = 40\n");
    write_file("quorvil.ini", "problems = 7\n");
    write_file("other.ini", "review = 10\n");
    const SettingsRun run = read_with({"--review", "20"});
    ASSERT_TRUE(run.read) << run.errors;
    EXPECT_EQ(run.settings.bound, 9);
    EXPECT_EQ(run.settings.problems, 7);
    EXPECT_EQ(run.settings.review_percent, 20);
    EXPECT_STREQ(run.settings.records_path, "/srv/class/records.txt");
    // No file sets the answers path; it follows the records path, here one that came from the
    // lab's file.
    EXPECT_STREQ(run.settings.answers_path, "/srv/class/answers.txt");

    // The named file takes the place of quorvil.ini but not of the lab's file. So problems falls
    // back to the lab's 5 rather than the folder's 7, and review is 10 instead of the lab's 40.
    const SettingsRun named = read_with({"--settings", "other.ini"});
    ASSERT_TRUE(named.read) << named.errors;
    EXPECT_EQ(named.settings.problems, 5);
    EXPECT_EQ(named.settings.review_percent, 10);

    // A key listed under fixed may not be set in the folder's file or on the command line. The
    // folder's bound is commented out and so is no attempt to change it, and tables is not on the
    // list, so --tables passes.
    write_file(LAB_FILE, "fixed = bound, operations\nbound = 9\n");
    write_file("quorvil.ini", "problems = 7\n# bound = 12\n");
    const SettingsRun fixed = read_with({"--tables", "7"});
    ASSERT_TRUE(fixed.read) << fixed.errors;
    EXPECT_EQ(fixed.settings.bound, 9);
    EXPECT_EQ(fixed.settings.problems, 7);
}

TEST_F(Settings, TakeTheClassListFromTheRosterNamed) {
    // A roster line is a full name, optionally followed by an equals sign and other spellings
    // parted by commas. Lines starting with # are skipped, which is why the list counts two
    // students at the end.
    write_file("class.txt", "# 3B\nBenjamin Okafor = Ben, Benji\nAm\xC3\xA9lie Durand\n");
    write_file("quorvil.ini", "roster = class.txt\n");
    const SettingsRun run = read_with({});
    ASSERT_TRUE(run.read) << run.errors;
    ASSERT_TRUE(run.settings.class_list.has_value());
    const ClassList& list = *run.settings.class_list;
    // Case, blanks at the ends and doubled blanks inside make no difference, and another spelling
    // leads to the student's full name.
    for (const char* typed : {"Ben", "  benji ", "BENJAMIN  OKAFOR", "Benjamin Okafor"}) {
        const RosterStudent* student = listed_student(list, typed);
        ASSERT_NE(student, nullptr) << typed;
        EXPECT_EQ(student->name, "Benjamin Okafor");
    }
    // Composed or not, in either case.
    ASSERT_NE(listed_student(list, "AME\xCC\x81LIE durand"), nullptr);
    // CC 81 is the combining acute accent after a plain E, while the roster holds the single
    // letter C3 A9. Both must match, and the name comes back as the roster writes it, not as it
    // was typed.
    EXPECT_EQ(listed_student(list, "AME\xCC\x81LIE durand")->name, "Am\xC3\xA9lie Durand");
    // A first name alone does not match unless the roster lists it, as it does Ben. Leaving the
    // accent off does not match either: Amelie is not Amélie.
    for (const char* typed : {"", " ", "Benjamin", "Amelie Durand"}) {
        EXPECT_EQ(listed_student(list, typed), nullptr) << typed;
    }
    // The roster key has to go from the file first. Otherwise the list found next could come from
    // the file and not from --roster.
    write_file("quorvil.ini", "");
    EXPECT_FALSE(read_with({}).settings.class_list.has_value());
    const SettingsRun named = read_with({"--roster", "class.txt"});
    ASSERT_TRUE(named.settings.class_list.has_value()) << named.errors;
    EXPECT_EQ(named.settings.class_list->roster.students.size(), 2U);
}

// For help and version the reader returns false, as it does for an error, since no drill is to
// follow. The exit status of 0 tells the two apart.
TEST_F(Settings, ShowHelpAndVersionAndEnd) {
    const SettingsRun help = read_with({"--help"});
    EXPECT_FALSE(help.read);
    EXPECT_EQ(help.exit_status, 0);
    // rfind with position 0 can match at the very start and nowhere else, so this tests a prefix
    // without searching the whole text.
    EXPECT_EQ(help.output.rfind("Usage: quorvil [OPTIONS]\n", 0), 0U) << help.output;
    for (const char* option :
         {"--bound", "--min-bound", "--max-bound", "--operations", "--factors", "--tables", "--problems", "--review",
          "--fluent", "--records", "--roster", "--settings", "--version"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    }
    // The files read, in order.
    const std::size_t lab = help.output.find(std::string("  ") + LAB_FILE + "\n");
    EXPECT_NE(lab, std::string::npos) << help.output;
    // The lab's file is read first and the folder's second, and the help must list them in that
    // order.
    EXPECT_GT(help.output.find("  quorvil.ini in this folder"), lab) << help.output;
    EXPECT_EQ(read_with({"-h"}).output, help.output);
    const SettingsRun version = read_with({"--version"});
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(version.output, std::string("quorvil ") + PROGRAM_VERSION + "\n");
}

// One refused set of settings. The message leaves out the "quorvil: " in front and the line feed
// at the end, which the test adds. The field what becomes part of the test's name, so it must be
// unique and hold letters, digits and underscores. The lab's file comes last with a default, so
// that rows without one can leave it out.
struct WrongCase {
    const char* what;
    std::string file;  // quorvil.ini, or none where empty
    std::vector<std::string> options;
    std::string message;
    std::string lab = "";  // the lab's file, or none where empty
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WrongCase. It prints the row's name instead of the object's bytes.
void PrintTo(const WrongCase& c, std::ostream* os) { *os << c.what; }

class WrongSettings : public Settings, public ::testing::WithParamInterface<WrongCase> {};

// One message, naming the file and line or the option; nothing on standard
// output, and status 2, so that no test is taken on settings nobody meant.
TEST_P(WrongSettings, StopTheDrillWithOneMessage) {
    // The file is written only where a row has text for it, so the other rows run without a
    // quorvil.ini.
    if (!GetParam().file.empty()) {
        write_file("quorvil.ini", GetParam().file);
    }
    if (!GetParam().lab.empty()) {
        write_file(LAB_FILE, GetParam().lab);
    }
    write_file("class.txt", "Ann\n");
    write_file("faulty.txt", "Ann\n = Annie\n");
    write_file("shared.txt", "Ann = Jo\nJo\n");
    write_file("empty.txt", "# nobody yet\n\n");
    write_file("long.txt", "Ann\n" + std::string(256, 'x') + "\n");
    const SettingsRun run = read_with(GetParam().options);
    EXPECT_FALSE(run.read);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.output, "");
    // Comparing the whole text also catches a second message or an extra line.
    EXPECT_EQ(run.errors, "quorvil: " + GetParam().message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    FilesAndOptions, WrongSettings,
    ::testing::Values(
        WrongCase{"unknown_key", "bound = 9\ncolour = red\n", {}, "quorvil.ini:2: unknown setting: colour"},
        WrongCase{
            "no_equals_sign", "# fine\nbound 9\n", {}, "quorvil.ini:2: not a setting of the form key = value: bound 9"},
        WrongCase{"bound_out_of_range",
                  "bound = 1\n",
                  {},
                  "quorvil.ini:1: bound must be a whole number from 2 to 3162, not \"1\""},
        WrongCase{"bound_not_a_number",
                  "bound = ten\n",
                  {},
                  "quorvil.ini:1: bound must be a whole number from 2 to 3162, not \"ten\""},
        WrongCase{"problems_out_of_range",
                  "problems = 101\n",
                  {},
                  "quorvil.ini:1: problems must be a whole number from 1 to 100, not \"101\""},
        WrongCase{"review_over_100",
                  "review = 101\n",
                  {},
                  "quorvil.ini:1: review must be a whole number from 0 to 100, not \"101\""},
        WrongCase{"fluent_too_fine",
                  "fluent = 2.25\n",
                  {},
                  "quorvil.ini:1: fluent must be seconds from 0.1 to 3600, such as 3 or 2.5, not \"2.25\""},
        WrongCase{"fluent_zero",
                  "",
                  {"--fluent", "0.0"},
                  "--fluent: must be seconds from 0.1 to 3600, such as 3 or 2.5, not \"0.0\""},
        WrongCase{"operation_unknown",
                  "operations = add\n",
                  {},
                  "quorvil.ini:1: operations must be both, multiply or divide, not \"add\""},
        WrongCase{"factors_unknown",
                  "factors = negative\n",
                  {},
                  "quorvil.ini:1: factors must be signed or positive, not \"negative\""},
        WrongCase{"tables_malformed",
                  "tables = 2-,9\n",
                  {},
                  "quorvil.ini:1: tables must be numbers and ranges from 1 to 3162 such as 2-9,11, not \"2-,9\""},
        WrongCase{"tables_backwards",
                  "tables = 9-2\n",
                  {},
                  "quorvil.ini:1: tables must be numbers and ranges from 1 to 3162 such as 2-9,11, not \"9-2\""},
        WrongCase{
            "bound_below_min_bound", "min_bound = 7\nbound = 5\n", {}, "quorvil.ini:2: bound 5 is below min_bound 7"},
        WrongCase{
            "bound_above_max_bound", "max_bound = 7\n", {"--bound", "9"}, "--bound: bound 9 is above max_bound 7"},
        WrongCase{
            "bound_below_every_table", "tables = 7-9\nbound = 5\n", {}, "quorvil.ini:2: bound 5 is below every table"},
        WrongCase{
            "limits_crossed", "min_bound = 9\nmax_bound = 5\n", {}, "quorvil.ini:2: max_bound 5 is below min_bound 9"},
        WrongCase{"no_table_within_the_limits",
                  "max_bound = 10\n",
                  {"--tables", "11-12"},
                  "--tables: no table is within max_bound 10"},
        WrongCase{"unknown_option", "", {"--colour", "red"}, "--colour: unknown option (quorvil --help lists them)"},
        WrongCase{"option_with_underscore",
                  "",
                  {"--min_bound", "3"},
                  "--min_bound: unknown option (quorvil --help lists them)"},
        WrongCase{
            "option_without_value", "", {"--problems"}, "--problems: needs a value (quorvil --help lists the options)"},
        WrongCase{
            "option_out_of_range", "", {"--problems=0"}, "--problems: must be a whole number from 1 to 100, not \"0\""},
        WrongCase{"word_that_is_no_option", "", {"fast"}, "fast: not an option (quorvil --help lists them)"},
        WrongCase{"settings_file_missing", "", {"--settings", "missing.ini"}, "missing.ini: No such file or directory"},
        WrongCase{"saved_as_utf16",
                  std::string("\xFF\xFE"
                              "b\0o\0u\0n\0d\0",
                              12),
                  {},
                  "quorvil.ini: saved as UTF-16; save it as UTF-8"},
        WrongCase{
            "nul_byte", std::string("bound = 9\n\0\n", 12), {}, "quorvil.ini: holds a NUL byte, so it is no text"},
        WrongCase{"longer_than_a_settings_file",
                  std::string(1024 * 1024 + 1, '#'),
                  {},
                  "quorvil.ini: longer than a settings file can be (1 MiB)"},
        WrongCase{"no_regular_file", "", {"--settings", "/dev/zero"}, "/dev/zero: not a regular file"},
        // What a file holds is shown as text, never as bytes that drive a
        // terminal.
        WrongCase{
            "controls_in_a_line",
            "\x1b[2J\x1b]0;owned\x07 9\n",
            {},
            "quorvil.ini:1: not a setting of the form key = value: \xEF\xBF\xBD[2J\xEF\xBF\xBD]0;owned\xEF\xBF\xBD 9"},
        WrongCase{"bytes_that_are_no_utf8_in_a_key",
                  "col\xFFour = red\n",
                  {},
                  "quorvil.ini:1: unknown setting: col\xEF\xBF\xBDour"},
        WrongCase{"controls_in_a_value",
                  "operations = \x1b[31madd\n",
                  {},
                  "quorvil.ini:1: operations must be both, multiply or divide, not \"\xEF\xBF\xBD[31madd\""},
        WrongCase{"answers_into_the_records",
                  "records = class.txt\nanswers = class.txt\n",
                  {},
                  "quorvil.ini:2: the answers would go into the records file"},
        WrongCase{"records_where_the_answers_go",
                  "records = answers.txt\n",
                  {},
                  "quorvil.ini:1: the answers would go into the records file"},
        WrongCase{"answers_into_the_records_by_another_name",
                  "answers = quorvil.ini\n",
                  {"--records", "./quorvil.ini"},
                  "quorvil.ini:1: the answers would go into the records file"},
        WrongCase{"fixed_by_the_lab_in_the_folder",
                  "problems = 7\nbound = 12\n",
                  {},
                  "quorvil.ini:2: bound is fixed by lab.ini",
                  "# the lab\nfixed = bound, operations\nbound = 9\n"},
        WrongCase{"fixed_by_the_lab_on_the_command_line",
                  "",
                  {"--operations=multiply"},
                  "--operations: operations is fixed by lab.ini",
                  "fixed = bound, operations\n"},
        WrongCase{"fixed_outside_the_lab",
                  "fixed = bound\n",
                  {},
                  "quorvil.ini:1: only the lab's settings file fixes settings"},
        WrongCase{"fixed_naming_no_setting",
                  "",
                  {},
                  "lab.ini:1: fixed must list settings, such as bound, operations, not \"bound, colour\"",
                  "fixed = bound, colour\n"},
        WrongCase{"wrong_in_the_lab",
                  "",
                  {},
                  "lab.ini:1: problems must be a whole number from 1 to 100, not \"0\"",
                  "problems = 0\n"},
        WrongCase{"roster_missing", "roster = nosuch.txt\n", {}, "nosuch.txt: No such file or directory"},
        WrongCase{"roster_faulty", "", {"--roster", "faulty.txt"}, "faulty.txt:2: no name before the ="},
        WrongCase{
            "roster_spelling_shared", "roster = shared.txt\n", {}, "shared.txt:2: Jo is already the student of line 1"},
        WrongCase{"roster_naming_nobody", "roster = empty.txt\n", {}, "empty.txt: names no student"},
        WrongCase{"roster_name_longer_than_a_record_takes",
                  "",
                  {"--roster", "long.txt"},
                  "long.txt:2: a name longer than 255 bytes"},
        WrongCase{"option_wrong_over_a_good_file",
                  "problems = 5\n",
                  {"--factors", "both"},
                  "--factors: must be signed or positive, not \"both\""}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
