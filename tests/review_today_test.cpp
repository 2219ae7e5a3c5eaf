// The report's review list today is the list the drill draws its review
// from: the same answers of the same end of the file, the same names, the
// same order.

#include "report/class/review_today.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/disk_interface.h"
#include "records_text.h"
#include "report_run.h"
#include "scratch_directory.h"
#include "student_review.h"

namespace {

std::string answer_line(const std::string& name, const std::string& start, const std::string& question,
                        std::int32_t result, bool right, const std::string& seconds) {
    return name + "\t" + start + "\t1\t" + question + "\t" + std::to_string(result) + "\t" +
           std::to_string(right ? result : result + 1) + "\t" + (right ? "right" : "wrong") + "\t" + seconds + "\n";
}

// The facts the facts view lists under the student's review list today.
std::vector<std::string> listed_today(const std::string& view) {
    std::vector<std::string> facts;
    std::istringstream lines(view.substr(view.find("review list today:")));
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);  // the table's heading
    while (std::getline(lines, line) && line.rfind("    ", 0) == 0 && line.find("more") == std::string::npos) {
        const std::size_t start = line.find_first_not_of(' ');
        facts.push_back(line.substr(start, line.find("  ", start) - start));
    }
    return facts;
}

std::vector<std::string> texts_of(const std::vector<Fact>& facts) {
    std::vector<std::string> texts;
    for (const Fact& fact : facts) {
        texts.push_back(fact_text(fact));
    }
    return texts;
}

class ReviewToday : public InScratchDirectory {};

// A seat whose clock is behind: 7 * 8 missed at 09:00, then right at 08:10,
// 08:11 and 08:12, written in that order. The last three are right.
TEST_F(ReviewToday, TakesTheLastAnswersAsWrittenWhateverTheClockSaid) {
    std::string answers = answer_line("Ann", "Mon Mar 04 09:00:00 2024", "7 * 8", 56, false, "2.0");
    for (const char* minute : {"10", "11", "12"}) {
        answers += answer_line("Ann", std::string("Mon Mar 04 08:") + minute + ":00 2024", "8 * 7", 56, true, "2.0");
    }
    write_file("records.txt", "");
    write_file("answers.txt", answers);
    const ReportRun run = run_report_with({"--format", "facts", "--student", "Ann"});
    EXPECT_NE(run.output.find("To practise: none"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Forgiven: 7 * 8 on 2024-03-04"), std::string::npos) << run.output;
    EXPECT_TRUE(review_list(answers, true, "Ann", 30).empty());
}

// Answers of many tests, with clocks that go back, names typed in several
// ways, and more of them than the drill reads: the lists are the same.
TEST_F(ReviewToday, IsTheListTheDrillDrawsFrom) {
    std::mt19937 draw(20241219);
    const std::vector<std::string> spellings = {"Ann", "ann ", "ANN", "Bob", "Zo\xC3\xAB", "Zoe\xCC\x88"};
    const char* const days[] = {"Mon Mar 04", "Tue Mar 05", "Wed Mar 06"};
    // Ann's miss of 6 * 6, before what the drill reads; then old answers
    // of Bob's, all wrong, the earliest of them beyond it too.
    std::string answers = answer_line("Ann", "Mon Mar 04 07:00:00 2024", "6 * 6", 36, false, "2.0");
    while (answers.size() < REVIEW_READ_LIMIT) {
        answers += answer_line("Bob", "Mon Mar 04 07:00:00 2024", "9 * 9", 81, false, "2.0");
    }
    for (int line = 0; line < 3000; ++line) {
        const std::string& name = spellings[draw() % spellings.size()];
        const int left = 2 + static_cast<int>(draw() % 3);
        const int right = 2 + static_cast<int>(draw() % 4);
        const bool division = draw() % 4 == 0;
        const std::string question = division ? std::to_string(left * right) + " / " + std::to_string(left)
                                              : std::to_string(left) + " * " + std::to_string(right);
        const std::string start = std::string(days[draw() % 3]) + " 0" + std::to_string(8 + draw() % 2) + ":" +
                                  std::to_string(10 + draw() % 50) + ":00 2024";
        const std::string seconds =
            std::to_string(1 + draw() % 3 + (draw() % 9 == 0 ? 2 : 0)) + "." + std::to_string(draw() % 10);
        answers += answer_line(name, start, question, division ? right : left * right, draw() % 9 != 0, seconds);
    }
    write_file("records.txt", "");
    write_file("answers.txt", answers);
    std::vector<char> end(REVIEW_READ_LIMIT);
    const std::optional<FileEnd> read = system_disk().read_end("answers.txt", end.data(), end.size());
    ASSERT_TRUE(read);
    ASSERT_FALSE(read->from_start);
    for (const std::string& name : spellings) {
        const std::vector<std::string> drawn =
            texts_of(review_list(std::string_view(end.data(), read->length), false, name, 30));
        const ReportRun run = run_report_with({"--format", "facts", "--student", name});
        ASSERT_EQ(run.status, 0) << run.errors;
        // The view lists ten, and says how many more.
        const std::size_t shown = std::min<std::size_t>(drawn.size(), 10);
        EXPECT_EQ(listed_today(run.output), std::vector<std::string>(drawn.begin(), drawn.begin() + shown))
            << name << "\n"
            << run.output;
        if (drawn.size() > shown) {
            EXPECT_NE(run.output.find("and " + std::to_string(drawn.size() - shown) + " more"), std::string::npos);
        }
        EXPECT_FALSE(drawn.empty()) << name;
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "6 * 6"), 0) << name;
    }
}

}  // namespace
