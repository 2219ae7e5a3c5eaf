#include "drill/drill_driver.h"

#include <cstring>
#include <limits>

#include "build_config.h"
#include "console/formatted_output.h"
#include "console/integer_input.h"
#include "problems/random_source.h"
#include "records/time_stamp.h"

namespace {

struct Console {
    LineInput input;
    std::FILE* output;
    std::FILE* errors;
    DiskInterface& disk;
};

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

bool read_student_name(Console& console, DrillState& state) {
    std::fputs("What is your name? ", console.output);
    if (!read_reply(console, state)) {
        return false;
    }
    std::strncpy(state.student_name, state.input_line, NAME_CAPACITY);
    state.student_name[NAME_CAPACITY - 1] = '\0';
    return true;
}

bool read_factor_bound(Console& console, DrillState& state) {
    std::fputs("How big do you want the factors to be? ", console.output);
    for (;;) {
        if (!read_reply(console, state)) {
            return false;
        }
        if (const auto typed = parse_integer(state.input_line)) {
            state.factor_bound = normalise_factor_bound(*typed);
            return true;
        }
    }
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
    Problem& problem = *state.problem;
    print(console.output, "%2i.   %s", state.problem_number, problem.prompt_text());
    if (!read_answer(console, state)) {
        return false;
    }
    if (problem.check_answer(state.input_line)) {
        ++state.correct_count;
        print(console.output, "That is right, %s!  Now you have %d out of %d\n\n", state.student_name,
              state.correct_count, state.problem_number);
    } else {
        print(console.output, "******************* Sorry ... the correct answer is   %s\n\n", problem.answer_text());
    }
    problem.advance();
    return true;
}

// False when input ended before the test was finished; such a test is
// neither reported nor recorded.
bool run_test(Console& console, DrillState& state, Clock clock) {
    state.correct_count = 0;
    state.start_time = clock();
    print(console.output, "Starting time:  %s\n\nOk, GO!!!   Good luck!!!\n\n", time_stamp(state.start_time));
    std::fputs("MULTIPLY OR DIVIDE AS INDICATED.\n\n", console.output);
    for (state.problem_number = 1; state.problem_number <= PROBLEMS_PER_TEST; ++state.problem_number) {
        if (!ask_problem(console, state)) {
            return false;
        }
    }
    state.end_time = clock();
    state.elapsed_time = elapsed_seconds(state.end_time, state.start_time);
    write_test_report(console.output, console.errors, console.disk, state.student_name, state.factor_bound,
                      state.correct_count, state.start_time, state.end_time, state.elapsed_time);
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

int run_drill(const DrillStreams& streams, Clock clock, DiskInterface& disk) {
    RandomSource::seed_from_clock(clock);
    RandomSource::seed(static_cast<std::uint32_t>(RandomSource::next()));
    Console console{LineInput{streams.input}, streams.output, streams.errors, disk};
    DrillState state;
    write_banner(streams.output);
    if (read_student_name(console, state) && read_factor_bound(console, state)) {
        const std::int32_t bound = state.factor_bound;
        state.problem.emplace(-bound, bound, -bound, bound, 1);
        while (run_test(console, state, clock) && wants_another_test(console, state)) {
        }
    }
    return 0;
}
