#include "report/reading/merged_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "records_text.h"
#include "report_run.h"
#include "scratch_directory.h"

namespace {

// The student of each row, as each format writes it; the tests view's rows
// are those that begin with their start.
std::vector<std::string> students_in(const std::string& format, const std::string& output) {
    const std::regex student(format == "csv"     ? "\n([^,\r]+),"
                             : format == "jsonl" ? "\"student\":\"([^\"]*)\""
                                                 : "(?:unknown|2024-)[^\n]* ([A-Z][a-z]+)\n");
    std::vector<std::string> students;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), student); it != std::sregex_iterator(); ++it) {
        students.push_back((*it)[1]);
    }
    return students;
}

class MergedByStart : public InScratchDirectory {};

// Two computers' files in time order, one on standard input, and a third
// whose clock was set back: every view of rows lists the tests by start,
// those without one first, ties in the order the files are named.
TEST_F(MergedByStart, ListsTheTestsOfEveryFileByTheirStart) {
    write_file("lab.txt",
               started("Ann", "09:00:00") + "a stray line\n" + started("Bob", "10:00:00") + started("Ann", "12:00:00"));
    const std::string library = started("Cy", "") + started("Dee", "09:00:00") + started("Eve", "11:00:00");
    const std::string late = started("Fay", "13:00:00") + started("Gus", "08:00:00") + started("Hal", "");
    write_file("late.txt", late);
    const std::vector<std::string> in_order = {"Cy", "Hal", "Gus", "Ann", "Dee", "Bob", "Eve", "Ann", "Fay"};
    for (const std::string format : {"csv", "jsonl", "tests"}) {
        const ReportRun run = run_report_with({"--format", format, "lab.txt", "-", "late.txt"}, library);
        EXPECT_EQ(run.status, 0) << format;
        EXPECT_EQ(students_in(format, run.output), in_order) << format << "\n" << run.output;
        EXPECT_EQ(run.errors, "lab.txt:10: skipped: text outside a record\n9 tests read, 1 skipped\n") << format;
    }
    const std::string csv = run_report_with({"--format", "csv", "lab.txt", "-", "late.txt"}, library).output;
    const std::regex sources(",([^,]+)\r\n");
    std::vector<std::string> read_from;
    for (auto it = std::sregex_iterator(csv.begin(), csv.end(), sources); it != std::sregex_iterator(); ++it) {
        read_from.push_back((*it)[1]);
    }
    EXPECT_EQ(read_from,
              (std::vector<std::string>{"source", "(standard input)", "late.txt", "late.txt", "lab.txt",
                                        "(standard input)", "lab.txt", "(standard input)", "lab.txt", "late.txt"}));
    // One file whose clock was set back is put in order too, read again
    // test by test, from its name or from standard input.
    EXPECT_EQ(students_in("csv", run_report_with({"--format", "csv", "late.txt"}).output),
              (std::vector<std::string>{"Hal", "Gus", "Fay"}));
    EXPECT_EQ(students_in("csv", run_report_with({"--format", "csv", "-"}, late).output),
              (std::vector<std::string>{"Hal", "Gus", "Fay"}));
}

std::string answers_of(const std::string& name, const std::string& time, int first, int last) {
    std::string text;
    for (int number = first; number <= last; ++number) {
        text += name + "\tMon Mar 04 " + time + " 2024\t" + std::to_string(number) + "\t7 * 8\t56\t56\tright\t1.5\n";
    }
    return text;
}

// Answers come by the start of their test and then as written; a copy of a
// file read first still counts once.
TEST_F(MergedByStart, ListsTheAnswersOfEveryFileByTheStartOfTheirTest) {
    write_file("lab.txt", answers_of("Ann", "10:00:00", 1, 2) + answers_of("Ann", "12:00:00", 1, 1));
    write_file("library.txt", answers_of("Bob", "09:30:00", 1, 1) + answers_of("Bob", "11:00:00", 1, 2));
    write_file("copy.txt", answers_of("Ann", "10:00:00", 1, 2));
    const ReportRun run =
        run_report_with({"--format", "csv", "--rows", "answers", "lab.txt", "library.txt", "copy.txt"});
    EXPECT_EQ(run.status, 0);
    const std::string rows = std::regex_replace(run.output, std::regex(",7 \\* 8,56,56,true,1.5"), "");
    EXPECT_EQ(rows,
              "student,start,number,question,answer,given,right,seconds,source\r\n"
              "Bob,2024-03-04T09:30:00,1,library.txt\r\n"
              "Ann,2024-03-04T10:00:00,1,lab.txt\r\n"
              "Ann,2024-03-04T10:00:00,2,lab.txt\r\n"
              "Bob,2024-03-04T11:00:00,1,library.txt\r\n"
              "Bob,2024-03-04T11:00:00,2,library.txt\r\n"
              "Ann,2024-03-04T12:00:00,1,lab.txt\r\n");
    EXPECT_EQ(run.errors, "copy.txt: 2 answers already read from lab.txt\n");
}

// A file of answers whose clock was set back, its last line torn, is read
// again test by test in time order: each test's lines together, the torn
// test's whole lines kept.
TEST_F(MergedByStart, PutsTheAnswersOfAFileOutOfOrderInOrder) {
    const std::string torn = answers_of("Cy", "08:00:00", 1, 2);
    const std::string text = answers_of("Ann", "10:00:00", 1, 2) + "a stray line\n" +
                             answers_of("Bob", "09:30:00", 1, 3) + answers_of("Ann", "09:00:00", 1, 1) +
                             torn.substr(0, torn.size() - 20);
    write_file("late.txt", text);
    for (const std::string& file : {std::string("late.txt"), std::string("-")}) {
        const ReportRun run = run_report_with({"--format", "csv", "--rows", "answers", file}, text);
        const std::string rows = std::regex_replace(run.output, std::regex(",7 \\* 8,56,56,true,1.5,[^\r]*"), "");
        EXPECT_EQ(rows,
                  "student,start,number,question,answer,given,right,seconds,source\r\n"
                  "Cy,2024-03-04T08:00:00,1\r\n"
                  "Ann,2024-03-04T09:00:00,1\r\n"
                  "Bob,2024-03-04T09:30:00,1\r\n"
                  "Bob,2024-03-04T09:30:00,2\r\n"
                  "Bob,2024-03-04T09:30:00,3\r\n"
                  "Ann,2024-03-04T10:00:00,1\r\n"
                  "Ann,2024-03-04T10:00:00,2\r\n")
            << file;
        EXPECT_EQ(run.status, 0) << file;
        EXPECT_NE(run.errors.find(":3: skipped: not the 8 fields of an answer\n"), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(":9: skipped: unfinished answer line at end of file\n"), std::string::npos)
            << run.errors;
    }
}

// A file out of time order is read again from the place of each test, as
// many at once as lie in order: reversed, in swapped pairs, a clock set back
// at two places, and one test in five moved to the end, some with a stray
// line after them, the rows are those of the same tests in order.
TEST_F(MergedByStart, ReadsAFileOutOfOrderAgainInTimeOrderWhateverItsOrder) {
    std::vector<std::string> tests;
    for (int minute = 0; minute < 40; ++minute) {
        const std::string time = "09:" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) + ":00";
        tests.push_back(started("Student" + std::to_string(minute % 7), time));
    }
    const auto text_of = [&](const std::vector<std::size_t>& order, bool stray) {
        std::string text;
        for (const std::size_t test : order) {
            text += tests[test] + (stray && test % 6 == 1 ? "a stray line\n" : "");
        }
        return text;
    };
    std::vector<std::size_t> in_order(tests.size());
    for (std::size_t test = 0; test < tests.size(); ++test) {
        in_order[test] = test;
    }
    write_file("class.txt", text_of(in_order, false));
    const std::string expected = run_report_with({"--format", "csv", "class.txt"}).output;
    std::vector<std::size_t> reversed(in_order.rbegin(), in_order.rend());
    std::vector<std::size_t> pairs_swapped = in_order;
    for (std::size_t test = 0; test + 1 < pairs_swapped.size(); test += 2) {
        std::swap(pairs_swapped[test], pairs_swapped[test + 1]);
    }
    std::vector<std::size_t> set_back(in_order.begin() + 25, in_order.end());
    set_back.insert(set_back.end(), in_order.begin() + 10, in_order.begin() + 25);
    set_back.insert(set_back.end(), in_order.begin(), in_order.begin() + 10);
    std::vector<std::size_t> fifths_last;
    for (const int fifth : {1, 0}) {
        std::copy_if(in_order.begin(), in_order.end(), std::back_inserter(fifths_last),
                     [&](std::size_t test) { return (test % 5 == 0) == (fifth == 0); });
    }
    for (const auto& order : {reversed, pairs_swapped, set_back, fifths_last}) {
        for (const bool stray : {false, true}) {
            write_file("class.txt", text_of(order, stray));
            const ReportRun run = run_report_with({"--format", "csv", "class.txt"});
            EXPECT_EQ(run.output, expected) << order[0] << " " << order[1] << " " << stray;
            EXPECT_EQ(run.status, 0);
        }
    }
}

// The rows of a report on one file, each with its start: the second field,
// which sorts as the times do.
std::vector<std::pair<std::string, std::string>> rows_of(const std::string& file) {
    const std::string csv = run_report_with({"--format", "csv", file}).output;
    std::vector<std::pair<std::string, std::string>> rows;
    for (std::size_t at = csv.find('\n') + 1; at < csv.size(); at = csv.find('\n', at) + 1) {
        const std::string row = csv.substr(at, csv.find('\n', at) + 1 - at);
        const std::size_t start = row.find(',') + 1;
        rows.emplace_back(row.substr(start, row.find(',', start) - start), row);
    }
    return rows;
}

// The CSV of rows such as rows_of() gives, sorted by their start, those of one start in the order given.
std::string csv_sorted_by_start(std::vector<std::pair<std::string, std::string>> rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string csv = "student,start,end,elapsed_seconds,factor_bound,right,problems,percent,grade,score,source\r\n";
    for (const auto& [start, row] : rows) {
        csv += row;
    }
    return csv;
}

// A class's computers, each file in time order but for one, with a weekly
// copy of a growing file among them: the rows merged are those of each file
// read alone, in one list sorted by start, each counted once. Some tests
// have the same name and start, and each of them counts.
TEST_F(MergedByStart, GiveTheRowsOfEachFileSortedAndCountedOnce) {
    std::vector<std::string> computers[3];
    for (int test = 0; test < 90; ++test) {
        std::vector<std::string>& computer = computers[test % 3];
        const std::string name = "Student" + std::string(1, static_cast<char>('A' + (test / 3 + test % 3) % 5));
        if (test % 29 == 4) {
            computer.insert(computer.begin(), started(name + std::to_string(test), ""));
            continue;
        }
        const int minute = test / 3;
        const std::string time = "09:" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) + ":00";
        computer.push_back(started(name, time));
        if (test % 7 == 0) {
            computer.push_back(started(name, time));
        }
    }
    const auto joined = [](auto from, auto to) {
        std::string text;
        for (; from != to; ++from) {
            text += *from;
        }
        return text;
    };
    // The second computer's clock was set back halfway through.
    const auto& two = computers[1];
    write_file("one.txt", joined(computers[0].begin(), computers[0].end()));
    write_file("two.txt", joined(two.begin() + 15, two.end()) + joined(two.begin(), two.begin() + 15));
    write_file("three.txt", joined(computers[2].begin(), computers[2].end()));
    write_file("three-monday.txt", joined(computers[2].begin(), computers[2].begin() + 12));
    auto expected = rows_of("one.txt");
    for (const char* file : {"three-monday.txt", "two.txt"}) {
        const auto rows = rows_of(file);
        expected.insert(expected.end(), rows.begin(), rows.end());
    }
    // The later copy adds only what the Monday copy lacks.
    const auto three = rows_of("three.txt");
    expected.insert(expected.end(), three.begin() + 12, three.end());
    const ReportRun run = run_report_with({"--format", "csv", "one.txt", "three-monday.txt", "two.txt", "three.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, csv_sorted_by_start(expected));
    EXPECT_EQ(run.errors, "three.txt: 12 tests already read from three-monday.txt\n");
}

// Two computers' files of so many tests that they are merged a part at a
// time: spread over the seconds, or all started in one second, known or
// not, which holds more than a part. Half of the first file's tests are
// copied into the second, each after the first file's part that holds it,
// and still count once; the rows are those of the files read alone, in
// order of their starts.
TEST_F(MergedByStart, CountsACopyOnceHoweverManyTestsShareASecond) {
    constexpr int TESTS = 10000;
    constexpr int COPIED = TESTS / 2;
    const auto time_at = [](int second) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", 9 + second / 3600, second / 60 % 60, second % 60);
        return std::string(text);
    };
    for (const std::string spread : {"seconds", "one second", "unknown"}) {
        const auto start_of = [&](int second) {
            return spread == "seconds" ? time_at(second) : spread == "one second" ? "10:00:00" : "";
        };
        std::string first;
        std::string copies;
        std::string own;
        std::string second_file;
        for (int test = 0; test < TESTS; ++test) {
            const std::string block = started("Student" + std::to_string(test), start_of(2 * test));
            const std::string other = started("Other" + std::to_string(test), start_of(2 * test + 1));
            first += block;
            copies += test < COPIED ? block : "";
            own += other;
            second_file += (test < COPIED ? block : "") + other;
        }
        write_file("a.txt", first);
        write_file("b.txt", own);
        auto expected = rows_of("a.txt");
        const auto own_rows = rows_of("b.txt");
        expected.insert(expected.end(), own_rows.begin(), own_rows.end());
        const std::string rows = csv_sorted_by_start(expected);
        // Within one second the first file's tests come first, the copies after them all.
        write_file("b.txt", spread == "seconds" ? second_file : copies + own);
        const ReportRun run = run_report_with({"--format", "csv", "a.txt", "b.txt"});
        EXPECT_EQ(run.status, 0) << spread;
        EXPECT_TRUE(run.output == rows) << spread;
        EXPECT_EQ(run.errors, "b.txt: " + std::to_string(COPIED) + " tests already read from a.txt\n") << spread;
    }
}

// A class's weekly copies from every computer are more files than a process
// may hold open at once; none is left out, and ties keep the files' order.
TEST_F(MergedByStart, ReadsMoreFilesThanMayBeOpenAtOnce) {
    std::vector<std::string> arguments = {"--format", "csv"};
    std::vector<std::string> late;
    for (int file = 0; file < 200; ++file) {
        const int minute = file * 7 % 60;
        const std::string time = "09:" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) + ":00";
        arguments.push_back("computer" + std::to_string(file) + ".txt");
        late.push_back("Late" + std::to_string(file));
        write_file(arguments.back(), started("Early" + std::to_string(file), time) + started(late.back(), "10:00:00"));
    }
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit lowered{64, limit.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    const ReportRun run = run_report_with(arguments);
    setrlimit(RLIMIT_NOFILE, &limit);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    const std::vector<std::string> students = students_in("csv", run.output);
    ASSERT_EQ(students.size(), 400U);
    EXPECT_TRUE(std::all_of(students.begin(), students.begin() + 200,
                            [](const std::string& name) { return name.rfind("Early", 0) == 0; }));
    EXPECT_EQ(std::vector<std::string>(students.begin() + 200, students.end()), late);
}

}  // namespace
