#include "drill/drill_driver.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "build_config.h"
#include "console/formatted_output.h"
#include "console/integer_input.h"
#include "platform/interrupts.h"
#include "problems/random_source.h"
#include "records/time_stamp.h"

namespace {

struct Console {
    LineInput input;
    std::FILE* output;
    std::FILE* errors;
    DiskInterface& disk;
    const DrillSettings& settings;
    MonotonicClock monotonic;
};

// Keeps how a problem was answered, for the answers file.
void keep_answer(const Problem& problem, DrillState& state, bool right, std::int64_t milliseconds, bool for_review) {
    AnswerLine& line = state.answers[state.problem_number - 1];
    const bool multiplication = problem.operation() == '*';
    const std::int32_t product = problem.first_factor() * problem.second_factor();
    const std::optional<std::int32_t> given = parse_integer(state.input_line);
    line = {state.problem_number,
            multiplication ? problem.first_factor() : product,
            problem.operation(),
            multiplication ? problem.second_factor() : problem.first_factor(),
            multiplication ? product : problem.second_factor(),
            given.has_value(),
            given.value_or(0),
            right,
            (milliseconds + 50) / 100,
            for_review};
}

void write_banner(std::FILE* output) {
    std::fputs("Corvalle -- multiply/divide integers\n\n", output);
    print(output, "quorvil.exe -- freeware from %s\n", PUBLISHER_ADDRESS);
    std::fputs("Dedicated to Torvessa\n\n", output);
}

// End of input ends the drill after one line feed, so that the shell's
// prompt starts on a line of its own. A console nobody reads any longer ends
// it too, so that endless input cannot keep the drill running.
bool read_reply(Console& console, DrillState& state) {
    if (!std::ferror(console.output) && read_line(console.input, state.input_line)) {
        return true;
    }
    std::fputc('\n', console.output);
    return false;
}

// With a class list, the name is taken only as it names a student there,
// and kept as the list spells it, so that every report counts the child
// once.
bool read_student_name(Console& console, DrillState& state) {
    const std::optional<ClassList>& class_list = console.settings.class_list;
    for (;;) {
        std::fputs("What is your name? ", console.output);
        if (!read_reply(console, state)) {
            return false;
        }
        if (!class_list) {
            std::strncpy(state.student_name, state.input_line, NAME_CAPACITY);
            state.student_name[NAME_CAPACITY - 1] = '\0';
            return true;
        }
        if (const RosterStudent* student = listed_student(*class_list, state.input_line)) {
            std::memcpy(state.student_name, student->name.c_str(), student->name.size() + 1);
            return true;
        }
        std::fputs("That name is not on the class list; type it as your teacher wrote it.\n", console.output);
    }
}

// The names the student's answers are recorded under: the list's spellings
// of them, or the name as typed.
std::vector<std::string> spellings_of(const Console& console, const DrillState& state) {
    std::vector<std::string> spellings{state.student_name};
    if (const std::optional<ClassList>& class_list = console.settings.class_list) {
        const RosterStudent* student = listed_student(*class_list, state.student_name);
        spellings.insert(spellings.end(), student->other_spellings.begin(), student->other_spellings.end());
    }
    return spellings;
}

// The typed bound, made positive and within the drill's limits, is kept
// within the teacher's too; the student is told when those changed it.
std::int32_t within_settings(std::FILE* output, std::int32_t bound, const DrillSettings& settings) {
    const std::int32_t lowest = std::max(settings.min_bound, smallest_table(settings));
    if (bound < lowest) {
        print(output, "The factor bound must be at least %d, so it is %d.\n", lowest, lowest);
        return lowest;
    }
    if (bound > settings.max_bound) {
        print(output, "The factor bound can be at most %d, so it is %d.\n", settings.max_bound, settings.max_bound);
        return settings.max_bound;
    }
    return bound;
}

bool read_factor_bound(Console& console, DrillState& state) {
    if (console.settings.bound) {
        state.factor_bound = *console.settings.bound;
        print(console.output, "The factor bound is set to %d.\n", state.factor_bound);
        return true;
    }
    std::fputs("How big do you want the factors to be? ", console.output);
    for (;;) {
        if (!read_reply(console, state)) {
            return false;
        }
        if (const auto typed = parse_integer(state.input_line)) {
            state.factor_bound = within_settings(console.output, normalise_factor_bound(*typed), console.settings);
            return true;
        }
    }
}

std::int32_t magnitude(std::int32_t factor) { return factor < 0 ? -factor : factor; }

// Whether a problem drawn is one the settings ask for.
bool is_allowed(const Problem& problem, const DrillSettings& settings) {
    if ((settings.operations == Operations::multiply && problem.operation() != '*') ||
        (settings.operations == Operations::divide && problem.operation() != '/')) {
        return false;
    }
    const auto in_tables = [&](std::int32_t factor) { return settings.tables[magnitude(factor)]; };
    return !settings.has_tables || in_tables(problem.first_factor()) || in_tables(problem.second_factor());
}

// Draws on from the one random source until the problem is one the settings
// ask for, so that the same seed still gives the same test.
void draw_allowed(Problem& problem, const DrillSettings& settings) {
    while (!is_allowed(problem, settings)) {
        problem.advance();
    }
}

// The student's facts to review, from the end of the answers file; a file
// that cannot be read gives none, and the test goes on all the same. None
// are kept where none are drawn.
void read_review(Console& console, DrillState& state) {
    const DrillSettings& settings = console.settings;
    if (settings.review_percent == 0) {
        return;
    }
    state.review.emplace(spellings_of(console, state), settings.fluent_tenths);
    if (settings.answers_path[0] == '\0') {
        return;
    }
    // Left unfilled: the file's end is read over it.
    const std::unique_ptr<char[]> text(new char[REVIEW_READ_LIMIT]);
    if (const std::optional<FileEnd> end =
            console.disk.read_end(settings.answers_path, text.get(), REVIEW_READ_LIMIT)) {
        state.review->read_answers(std::string_view(text.get(), end->length), end->from_start);
    }
}

// Whether a fact can be asked under the test's settings and bound.
bool fits_settings(const Fact& fact, const DrillSettings& settings, std::int32_t bound) {
    const bool division = fact.operation == '/';
    if ((division && settings.operations == Operations::multiply) ||
        (!division && settings.operations == Operations::divide)) {
        return false;
    }
    if (division && (fact.right == 0 || fact.left % fact.right != 0)) {
        return false;
    }
    const std::uint32_t first = division ? fact.right : fact.left;
    const std::uint32_t second = division ? fact.left / fact.right : fact.right;
    const auto most = static_cast<std::uint32_t>(bound);
    if (first < 1 || second < 1 || first > most || second > most) {
        return false;
    }
    return !settings.has_tables || settings.tables[first] || settings.tables[second];
}

std::int32_t signed_at_random(std::int32_t value, const DrillSettings& settings) {
    return !settings.positive_factors && RandomSource::next() % 2 != 0 ? -value : value;
}

// Chooses which problems of the test review which facts: the share the
// settings ask for, of the facts that fit them, most missed first, each at
// a place drawn from the random source.
void plan_review(DrillState& state, const DrillSettings& settings) {
    std::fill(std::begin(state.reviewed_fact), std::end(state.reviewed_fact), -1);
    state.review_facts = state.review ? state.review->facts() : std::vector<Fact>();
    std::int32_t wanted = settings.problems * settings.review_percent / 100;
    for (std::size_t fact = 0; fact < state.review_facts.size() && wanted > 0; ++fact) {
        if (!fits_settings(state.review_facts[fact], settings, state.factor_bound)) {
            continue;
        }
        std::int32_t place = 0;
        do {
            place = RandomSource::next() % settings.problems;
        } while (state.reviewed_fact[place] >= 0);
        state.reviewed_fact[place] = static_cast<std::int32_t>(fact);
        --wanted;
    }
}

// The problem that reviews a fact, in one of its forms, with signs drawn.
// Facts drawn fit the bound, so their numbers fit 32 bits.
Problem review_problem(const Problem& drawn, const Fact& fact, const DrillSettings& settings) {
    Problem problem = drawn;
    const auto left = static_cast<std::int32_t>(fact.left);
    const auto right = static_cast<std::int32_t>(fact.right);
    if (fact.operation == '/') {
        const std::int32_t divisor = signed_at_random(right, settings);
        problem.pose(divisor, signed_at_random(left / right, settings), '/');
        return problem;
    }
    const bool swapped = RandomSource::next() % 2 != 0;
    const std::int32_t first = signed_at_random(swapped ? right : left, settings);
    problem.pose(first, signed_at_random(swapped ? left : right, settings), '*');
    return problem;
}

bool read_answer(Console& console, DrillState& state) {
    do {
        if (!read_reply(console, state)) {
            return false;
        }
    } while (state.input_line[0] == '\0');
    return true;
}

bool ask_problem(Console& console, DrillState& state) {
    const std::int32_t reviewed = state.reviewed_fact[state.problem_number - 1];
    const bool for_review = reviewed >= 0;
    // A review problem takes the place of the one drawn, which waits for the
    // next place.
    const Problem problem =
        for_review ? review_problem(*state.problem, state.review_facts[reviewed], console.settings) : *state.problem;
    print(console.output, "%2i.   %s", state.problem_number, problem.prompt_text());
    const std::int64_t shown_at = console.monotonic();
    if (!read_answer(console, state)) {
        return false;
    }
    const bool right = problem.check_answer(state.input_line);
    keep_answer(problem, state, right, console.monotonic() - shown_at, for_review);
    if (right) {
        ++state.correct_count;
        print(console.output, "That is right, %s!  Now you have %d out of %d\n\n", state.student_name,
              state.correct_count, state.problem_number);
    } else {
        print(console.output, "******************* Sorry ... the correct answer is   %s\n\n", problem.answer_text());
    }
    if (!for_review) {
        state.problem->advance();
        draw_allowed(*state.problem, console.settings);
    }
    return true;
}

// False when input ended before the test was finished; such a test is
// neither reported nor recorded.
bool run_test(Console& console, DrillState& state, Clock clock) {
    state.correct_count = 0;
    state.start_time = clock();
    const std::int64_t started_at = console.monotonic();
    print(console.output, "Starting time:  %s\n\nOk, GO!!!   Good luck!!!\n\n", time_stamp(state.start_time));
    std::fputs("MULTIPLY OR DIVIDE AS INDICATED.\n\n", console.output);
    const DrillSettings& settings = console.settings;
    plan_review(state, settings);
    for (state.problem_number = 1; state.problem_number <= settings.problems; ++state.problem_number) {
        if (!ask_problem(console, state)) {
            return false;
        }
    }
    // The summary on the screen promises the test is kept: an interrupt
    // waits until it is.
    const InterruptsHeld interrupts_held;
    state.end_time = clock();
    // The time of day may be set back or forward during a test; how long it
    // took is counted on a clock that only goes forward.
    state.elapsed_time = elapsed_seconds(console.monotonic(), started_at);
    const std::int32_t low = settings.positive_factors ? 1 : -state.factor_bound;
    write_test_report({console.output, console.errors, console.disk, settings.records_path,
                       settings.answers_path[0] == '\0' ? nullptr : settings.answers_path},
                      {state.student_name, settings.problems, low, state.factor_bound, state.correct_count,
                       state.start_time, state.end_time, state.elapsed_time, state.answers});
    // Recorded or not, the test's answers tell the rest of the sitting what
    // to review.
    if (state.review) {
        state.review->learn(state.answers, settings.problems);
    }
    return true;
}

bool wants_another_test(Console& console, DrillState& state) {
    std::fputs("\nDo you want to go again? (y or n) ", console.output);
    return read_reply(console, state) && (state.input_line[0] == 'y' || state.input_line[0] == 'Y');
}

}  // namespace

std::int32_t normalise_factor_bound(std::int32_t typed) {
    std::int32_t bound = typed;
    // The one negative value without a positive counterpart stays negative
    // and so ends at the lower limit.
    if (bound < 0 && bound != std::numeric_limits<std::int32_t>::min()) {
        bound = -bound;
    }
    if (bound < MIN_FACTOR_BOUND) {
        return MIN_FACTOR_BOUND;
    }
    return bound > MAX_FACTOR_BOUND ? MAX_FACTOR_BOUND : bound;
}

// The whole dialogue, from the banner to the go-again prompt that is
// declined or to the end of input, under the teacher's settings, with the
// records kept on `disk`.
// Returns the exit status, always 0.
int run_drill(const DrillStreams& streams, const DrillClocks& clocks, DiskInterface& disk,
              const DrillSettings& settings) {
    const Clock clock = clocks.calendar;
    RandomSource::seed_from_clock(clock);
    RandomSource::seed(static_cast<std::uint32_t>(RandomSource::next()));
    Console console{
        LineInput{streams.input, streams.output}, streams.output, streams.errors, disk, settings, clocks.monotonic};
    DrillState state;
    write_banner(streams.output);
    if (read_student_name(console, state) && read_factor_bound(console, state)) {
        read_review(console, state);
        const std::int32_t bound = state.factor_bound;
        const std::int32_t low = settings.positive_factors ? 1 : -bound;
        state.problem.emplace(low, bound, low, bound, 1);
        draw_allowed(*state.problem, settings);
        while (run_test(console, state, clock) && wants_another_test(console, state)) {
        }
    }
    return 0;
}
