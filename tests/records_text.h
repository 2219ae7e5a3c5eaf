#pragma once

// Records files written by hand for the reader's tests, block by block.

#include <cstdlib>
#include <string>

#include "build_config.h"
#include "records/grading.h"

struct BlockLines {
    std::string separator = std::string("-------- quorvil.exe freeware from ") + PUBLISHER_ADDRESS + "---------";
    std::string student = "Test results for Ann:";
    std::string end = "Ending time:    Mon Mar 04 09:06:42 2024";
    std::string start = "Starting time:  Mon Mar 04 09:05:07 2024";
    std::string elapsed = "Elapsed time:   95 seconds.";
    std::string description = "20 problems, multiply integers";
    std::string range = "Factor range [-12,12]";
    std::string result = "Results: 19 right out of 20, grade 95% / A";
    std::string rating = "Time/performance rating: 19";

    // Results of a test of 20 that agree with each other, as the drill works
    // them out, for `right` answers in `seconds` (as %g writes them).
    void set_results(int right, const std::string& seconds) {
        char grade[GRADE_TEXT_CAPACITY];
        const std::int32_t percent = percent_right(right, 20);
        elapsed = "Elapsed time:   " + seconds + " seconds.";
        result = "Results: " + std::to_string(right) + " right out of 20, grade " + std::to_string(percent) + "% / " +
                 letter_grade(percent, grade);
        rating = "Time/performance rating: " +
                 std::to_string(timed_score(right, percent, std::strtod(seconds.c_str(), nullptr)));
    }

    // The nine lines, each ended by `line_end`.
    std::string text(const std::string& line_end = "\n") const {
        std::string joined;
        for (const std::string* line :
             {&separator, &student, &end, &start, &elapsed, &description, &range, &result, &rating}) {
            joined += *line + line_end;
        }
        return joined;
    }
};

inline std::string block(const std::string& name = "Ann") {
    BlockLines lines;
    lines.student = "Test results for " + name + ":";
    return lines.text();
}

// A block of `name` started at `time` of 2024-03-04, or at an unknown time.
inline std::string started(const std::string& name, const std::string& time) {
    BlockLines lines;
    lines.student = "Test results for " + name + ":";
    const std::string stamp = time.empty() ? "??? ??? ?? ??:??:?? ????" : "Mon Mar 04 " + time + " 2024";
    lines.start = "Starting time:  " + stamp;
    lines.end = "Ending time:    " + stamp;
    return lines.text();
}
