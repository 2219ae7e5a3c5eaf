#include "drill/review_list.h"

#include <gtest/gtest.h>

#include "student_review.h"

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

// A class list names a child in several spellings, each typed some day.
TEST(ReviewList, GathersTheAnswersOfEverySpellingOfTheStudent) {
    const std::string text = answer("Benjamin Okafor", "7 * 8", 56, false) + answer("ben", "6 * 9", 54, false) +
                             answer("Benny", "4 * 4", 16, false) + answer("Ben Ok", "3 * 3", 9, false);
    StudentReview review({"Benjamin Okafor", "Ben", "Ben Ok"}, 30);
    review.read_answers(text, true);
    EXPECT_EQ(listed(review.facts()), "3 * 3;6 * 9;7 * 8;");
}

// A test of the sitting counts as a test read from the file: what it
// missed is reviewed next, and three fluent answers forgive it.
TEST(ReviewList, LearnsFromEachTestOfTheSittingByTheSameRule) {
    StudentReview review({"Ann"}, 30);
    review.read_answers(answer("Ann", "6 * 8", 48, false), true);
    const auto line = [](std::int32_t left, char operation, std::int32_t right, bool was_right, std::int64_t tenths) {
        const std::int32_t answer = operation == '*' ? left * right : left / right;
        return AnswerLine{1, left, operation, right, answer, true, was_right ? answer : answer + 1, was_right, tenths};
    };
    const AnswerLine missed[] = {line(-7, '*', 7, false, 20), line(8, '*', -8, false, 20), line(56, '/', -8, true, 45),
                                 line(2, '*', 3, true, 10)};
    review.learn(missed, 4);
    EXPECT_EQ(listed(review.facts()), "6 * 8;7 * 7;8 * 8;56 / 8;");
    const AnswerLine known[] = {line(7, '*', 7, true, 10), line(7, '*', -7, true, 10), line(-7, '*', -7, true, 10)};
    review.learn(known, 3);
    EXPECT_EQ(listed(review.facts()), "6 * 8;8 * 8;56 / 8;");
    // Only the answers the test had are learnt.
    review.learn(known, 0);
    EXPECT_EQ(listed(review.facts()), "6 * 8;8 * 8;56 / 8;");
}

TEST(ReviewList, KeepsAtMostItsLimitOfFacts) {
    std::string text;
    for (std::int32_t factor = 1; factor <= static_cast<std::int32_t>(REVIEW_FACTS_LIMIT) + 10; ++factor) {
        text += answer("Ann", "1 * " + std::to_string(factor), factor, false);
    }
    EXPECT_EQ(review_list(text, true, "Ann", 30).size(), REVIEW_FACTS_LIMIT);
}

}  // namespace
