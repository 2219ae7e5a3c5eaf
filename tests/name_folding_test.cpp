/*
 * Checks how recorded names become keys for comparison. compose_name joins decomposed letters but
 * keeps case and blanks, fold_name also folds case, trims the ends and turns an inner run of
 * blanks into one space, and trimmed_name only cuts blanks from the ends. One table gives the
 * expected results of the first two for the same recorded name, with non-ASCII text spelled as
 * UTF-8 bytes.
 */
#include "records/name_folding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NameCase {
    const char* what;
    std::string recorded;
    std::string composed;  // as compose_name gives it
    std::string folded;    // as fold_name gives it
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

class NamesAsTyped : public ::testing::TestWithParam<NameCase> {};

TEST_P(NamesAsTyped, ComposeAndFold) {
    // One string serves both calls, so the second expectation also requires fold_name to replace
    // what the key held rather than append to it.
    std::string key;
    compose_name(GetParam().recorded, key);
    EXPECT_EQ(key, GetParam().composed);
    fold_name(GetParam().recorded, key);
    EXPECT_EQ(key, GetParam().folded);
}

const std::string ZOE_COMPOSED = "Zo\xC3\xAB";         // Zoë, ë as one character
const std::string ZOE_DECOMPOSED = "Zoe\xCC\x88";      // e and a combining diaeresis
const std::string IDEOGRAPHIC_SPACE = "\xE3\x80\x80";  // a blank of CJK text

// The split literals end after \x9F because the e that follows is a hexadecimal digit and would be
// read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Unicode, NamesAsTyped,
    ::testing::Values(NameCase{"ascii", " Ann  Lee\t", " Ann  Lee\t", "ann lee"},
                      NameCase{"composed", ZOE_COMPOSED, ZOE_COMPOSED, "zo\xC3\xAB"},
                      NameCase{"decomposed", ZOE_DECOMPOSED, ZOE_COMPOSED, "zo\xC3\xAB"},
                      NameCase{"capitals_beyond_ascii", "ZO\xC3\x8B", "ZO\xC3\x8B", "zo\xC3\xAB"},
                      NameCase{"greek", "\xCE\x9D\xCE\x99\xCE\x9A\xCE\x97", "\xCE\x9D\xCE\x99\xCE\x9A\xCE\x97",
                               "\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xB7"},
                      NameCase{"sharp_s_folds_to_ss",
                               "Stra\xC3\x9F"
                               "e",
                               "Stra\xC3\x9F"
                               "e",
                               "strasse"},
                      NameCase{"wide_blanks", IDEOGRAPHIC_SPACE + "\xE7\x8E\x8B" + IDEOGRAPHIC_SPACE + " \xE5\xB0\x8F",
                               IDEOGRAPHIC_SPACE + "\xE7\x8E\x8B" + IDEOGRAPHIC_SPACE + " \xE5\xB0\x8F",
                               "\xE7\x8E\x8B \xE5\xB0\x8F"},
                      // Not UTF-8: kept, so never equal to a valid name.
                      NameCase{"latin1_bytes", "JOS\xC9 ", "JOS\xC9 ", "jos\xC9"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(TrimmedName, DropsBlanksOfAnyWidthAtTheEndsOnly) {
    EXPECT_EQ(trimmed_name("  Ann  Lee \t"), "Ann  Lee");
    EXPECT_EQ(trimmed_name(IDEOGRAPHIC_SPACE + "\xE7\x8E\x8B" + IDEOGRAPHIC_SPACE), "\xE7\x8E\x8B");
    EXPECT_EQ(trimmed_name("\xC2\xA0Zo\xC3\xAB\xC2\xA0"), ZOE_COMPOSED);  // no-break spaces
    EXPECT_EQ(trimmed_name(" \t "), "");
    // A character whose last byte is that of no blank stays.
    EXPECT_EQ(trimmed_name("Ann\xE3\x80\x81"), "Ann\xE3\x80\x81");
    // The first two bytes of the ideographic space without its third are no blank, so nothing is
    // cut.
    EXPECT_EQ(trimmed_name("\xE3\x80"), "\xE3\x80");
}

}  // namespace
