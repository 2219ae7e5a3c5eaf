#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "console/line_input.h"
#include "drill/drill_settings.h"
#include "drill/review_list.h"
#include "drill/test_summary.h"
#include "platform/calendar_clock.h"
#include "platform/disk_interface.h"
#include "platform/monotonic_clock.h"
#include "problems/problem.h"
#include "records/answers_format.h"
#include "records/grading.h"

struct DrillState {
    char input_line[LINE_CAPACITY] = {};
    char student_name[NAME_CAPACITY] = {};
    std::int32_t factor_bound = MIN_FACTOR_BOUND;
    // Made once the bound is known, then carried from test to test.
    std::optional<Problem> problem;
    std::int32_t correct_count = 0;
    std::int32_t problem_number = 0;
    CalendarTime start_time = 0;
    CalendarTime end_time = 0;
    double elapsed_time = 0.0;
    // How each problem of the current test was answered.
    AnswerLine answers[MOST_PROBLEMS] = {};
    // The student's facts to review, learnt from each test; of each problem, the one it reviews or -1.
    std::optional<StudentReview> review;
    std::vector<Fact> review_facts;
    std::int32_t reviewed_fact[MOST_PROBLEMS] = {};
};

// Bound as typed, made positive and brought into MIN..MAX_FACTOR_BOUND.
std::int32_t normalise_factor_bound(std::int32_t typed);

// The drill's clocks: the time of day for the stamps, a monotonic one for the answers.
struct DrillClocks {
    Clock calendar;
    MonotonicClock monotonic;
};

// What the drill reads and writes: the program's standard streams, or a test's own.
struct DrillStreams {
    std::FILE* input;
    std::FILE* output;
    std::FILE* errors;  // only for a test that could not be recorded
};

// The whole dialogue, from the banner to the last go-again prompt; returns the exit status, 0.
int run_drill(const DrillStreams& streams, const DrillClocks& clocks, DiskInterface& disk,
              const DrillSettings& settings);
