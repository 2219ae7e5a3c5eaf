/*
 * Checks how a class list is read into students with their other spellings, how names and
 * spellings become keys to a student's place, and which spelling of a name is shown. The text goes
 * through read_roster first, and the roster it yields goes to roster_keys with a function that
 * folds case or leaves it. Both report a fault as text that begins with the line number.
 */
#include "records/roster.h"

#include <gtest/gtest.h>

#include <string>

#include "report/class/spellings.h"

namespace {

std::string listed(const Roster& roster) {
    std::string text;
    for (const RosterStudent& student : roster.students) {
        text += std::to_string(student.line) + ":" + student.name;
        for (const std::string& spelling : student.other_spellings) {
            text += "|" + spelling;
        }
        text += "\n";
    }
    return text;
}

TEST(Roster, ReadsNamesSpellingsAndCommentsAsATeacherWritesThem) {
    const RosterReading reading = read_roster(
        "\xEF\xBB\xBF# Class 2A, autumn\r\n"
        "Ann Lee = ann, A. Lee  # two computers\r\n"
        "\r\n"
        "   \n"
        "  Bob\n"
        "Zo\xC3\xAB \xC4\x8C"
        "apek = Zoe,ZOE ,  zoe c\n"
        "Dee");
    ASSERT_TRUE(reading.roster) << reading.fault;
    EXPECT_EQ(listed(*reading.roster),
              "2:Ann Lee|ann|A. Lee\n5:Bob\n6:Zo\xC3\xAB \xC4\x8C"
              "apek|Zoe|ZOE|zoe c\n7:Dee\n");
}

TEST(Roster, TellsTheLineOfAFault) {
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"Ann\n = ann\n", "2: no name before the ="},
        {"Ann = ann,,A\n", "1: an empty spelling after the ="},
        {"Ann =\n", "1: an empty spelling after the ="},
    };
    for (const auto& c : cases) {
        const RosterReading reading = read_roster(c.text);
        EXPECT_FALSE(reading.roster) << c.text;
        EXPECT_EQ(reading.fault, c.fault) << c.text;
    }
}

TEST(RosterKeys, MapEverySpellingToItsStudentAndRefuseASharedOne) {
    const RosterReading reading = read_roster("Zo\xC3\xAB = zoe\nAnn = ANNE\n");
    ASSERT_TRUE(reading.roster);
    const RosterKeys composed = roster_keys(*reading.roster, name_key_function(false));
    EXPECT_EQ(composed.fault, "");
    // A decomposed ë matches the composed one even without folding.
    std::string key;
    compose_name("Zoe\xCC\x88", key);
    ASSERT_EQ(composed.place_of.count(key), 1U);
    EXPECT_EQ(composed.place_of.at(key), 0U);
    // Unfolded, the spelling keeps its capitals as ANNE, so the key anne leads nowhere until case
    // is folded below.
    EXPECT_EQ(composed.place_of.count("anne"), 0U);
    const RosterKeys folded = roster_keys(*reading.roster, name_key_function(true));
    EXPECT_EQ(folded.place_of.at("anne"), 1U);
    // Folding lowers the case but keeps the diaeresis.
    EXPECT_EQ(folded.student_keys, (std::vector<std::string>{"zo\xC3\xAB", "ann"}));

    const RosterReading shared = read_roster("Ann\nBob = bob\nAnna = ANN\n");
    ASSERT_TRUE(shared.roster);
    EXPECT_EQ(roster_keys(*shared.roster, name_key_function(false)).fault, "");
    EXPECT_EQ(roster_keys(*shared.roster, name_key_function(true)).fault, "3: ANN is already the student of line 1");
}

TEST(Spellings, ShowTheMostUsedWhateverTheOrderOfPieces) {
    Spellings whole;
    Spellings first;
    Spellings second;
    for (const char* spelling : {"ann", "Ann", "ann", "Ann", "Ann"}) {
        whole.add(spelling);
    }
    first.add("ann");
    first.add("ann");
    second.add("Ann");
    second.add("Ann");
    second.add("Ann");
    EXPECT_EQ(whole.most_used(), "Ann");
    // Merges into a copy, so that second still holds just its own three when first takes it in
    // below.
    Spellings merged = second;
    merged.merge(first);
    EXPECT_EQ(merged.most_used(), "Ann");
    first.merge(second);
    EXPECT_EQ(first.most_used(), "Ann");
    // Used as often, the one a class list puts first.
    Spellings tied;
    // The small bob goes in first, so a tie settled by order of adding would fail here.
    tied.add("bob");
    tied.add("Bob");
    EXPECT_EQ(tied.most_used(), "Bob");
    EXPECT_EQ(Spellings().most_used(), "");
}

}  // namespace
