#include "drill/review_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string STAMP = "Mon Mar 04 09:05:07 2024";

// An answers line as the drill writes it.
std::string answer(const std::string& name, const std::string& question, std::int32_t result, bool right,
                   const std::string& seconds = "1.2") {
    const std::string given = right ? std::to_string(result) : std::to_string(result + 1);
    return name + "\t" + STAMP + "\t1\t" + question + "\t" + std::to_string(result) + "\t" + given + "\t" +
           (right ? "right" : "wrong") + "\t" + seconds + "\n";
}

std::string listed(const std::vector<Fact>& facts) {
    std::string text;
    for (const Fact& fact : facts) {
        text += fact_text(fact) + ";";
    }
    return text;
}

// Ann keeps missing the sevens, is slow at 6 * 8 and sure of 2 * 3; her name
// is typed in several ways; Bob's misses are his own.
std::string sevens_missed() {
    std::string text;
    for (int round = 0; round < 3; ++round) {
        text += answer("Ann", "7 * -8", -56, false) + answer(round == 0 ? "ann " : "ANN", "-9 * 7", -63, round == 2);
        text += answer("Zo\xC3\xAB", "7 * 8", 56, false) + answer("Bob", "9 * 9", 81, false);
        text += answer("Ann", "6 * 8", 48, true, round == 1 ? "4.5" : "2.0") + answer("Ann", "2 * 3", 6, true);
        text += answer("Ann", "-56 / 7", -8, round == 0);
    }
    return text;
}

TEST(ReviewList, HoldsTheFactsMissedMostFirstThenTheSlowOnes) {
    EXPECT_EQ(listed(review_list(sevens_missed(), true, " ANN", 30)), "7 * 8;7 * 9;56 / 7;6 * 8;");
    // A longer limit makes 6 * 8 fluent.
    EXPECT_EQ(listed(review_list(sevens_missed(), true, "Ann", 50)), "7 * 8;7 * 9;56 / 7;");
    EXPECT_EQ(listed(review_list(sevens_missed(), true, "Bob", 30)), "9 * 9;");
    // Composed or not, a name is the same.
    EXPECT_EQ(listed(review_list(sevens_missed(), true, "Zoe\xCC\x88", 30)), "7 * 8;");
    EXPECT_EQ(listed(review_list(sevens_missed(), true, "Cleo", 30)), "");
    // Saved by Notepad, the file begins with a mark that is no part of a name.
    EXPECT_EQ(listed(review_list("\xEF\xBB\xBF" + sevens_missed(), true, "Ann", 30)), "7 * 8;7 * 9;56 / 7;6 * 8;");
}

TEST(ReviewList, ForgivesAFactOnceItsLastThreeAnswersWereRightWithinTheLimit) {
    std::string text = sevens_missed();
    for (int round = 0; round < 3; ++round) {
        EXPECT_NE(listed(review_list(text, true, "Ann", 30)).find("7 * 8;"), std::string::npos) << round;
        text += answer("Ann", round % 2 == 0 ? "8 * 7" : "-7 * 8", round % 2 == 0 ? 56 : -56, true, "2.9");
    }
    EXPECT_EQ(listed(review_list(text, true, "Ann", 30)), "7 * 9;56 / 7;6 * 8;");
    // Missed again, it comes back.
    text += answer("Ann", "7 * 8", 56, false);
    EXPECT_EQ(listed(review_list(text, true, "Ann", 30)), "7 * 8;7 * 9;56 / 7;6 * 8;");
}

TEST(ReviewList, PassesOverACutFirstLineATornLastOneAndLinesThatAreNoAnswers) {
    const std::string missed = answer("Ann", "7 * 8", 56, false);
    const std::string hostile = std::string("\x00\xFF garbage\t\t\t\n", 14) + std::string(100000, 'x') + "\n" +
                                "Ann\t" + STAMP + "\t1\t7 * 9\t64\t64\tright\t1.0\n" +  // an answer not the question's
                                "Ann\t" + STAMP + "\t1\t3 * 3\t9\t9\tright\t1.0\treview\treview\n";
    const std::string text = missed.substr(10) + hostile + missed + answer("Ann", "4 * 4", 16, false).substr(0, 30);
    // The cut first line and the torn last one are not read: only one miss.
    EXPECT_EQ(listed(review_list(text, false, "Ann", 30)), "7 * 8;");
    EXPECT_EQ(listed(review_list("", true, "Ann", 30)), "");
    EXPECT_EQ(listed(review_list("no line end", false, "Ann", 30)), "");
}

TEST(ReviewList, KeepsAtMostItsLimitOfFacts) {
    std::string text;
    for (std::int32_t factor = 1; factor <= static_cast<std::int32_t>(REVIEW_FACTS_LIMIT) + 10; ++factor) {
        text += answer("Ann", "1 * " + std::to_string(factor), factor, false);
    }
    EXPECT_EQ(review_list(text, true, "Ann", 30).size(), REVIEW_FACTS_LIMIT);
}

}  // namespace
