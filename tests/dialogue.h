/*
 * Keeps the typed script and the expected console and records texts of a drill in step, so that a
 * test describes a sitting once and compares all of them. Dialogue draws each expected problem,
 * adds an answer to the script and has its Transcript append what the console shows for it. The
 * calls must follow the order of the sitting, since every one appends to the same texts and the
 * problems come from one continuing sequence. Typed lines are not part of the console text,
 * because the drill does not echo its input.
 */
#pragma once

// Builds a scripted dialogue together with the console texts and records
// blocks it must give, from the drill's own texts and from problems derived
// from the seed.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "build_config.h"
#include "expected_problems.h"

// Each line feed gains a carriage return before it. Text that already has CR LF ends would get a
// second carriage return.
inline std::string with_crlf(const std::string& text) {
    std::string converted;
    for (const char c : text) {
        converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return converted;
}

// Zero times gives an empty text.
inline std::string repeated(const std::string& text, std::size_t times) {
    std::string joined;
    joined.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        joined += text;
    }
    return joined;
}

// A clock reading held still, and its stamp in UTC.
constexpr std::int64_t NOW = 1709543107;
// Holds only while TZ is UTC. The line feed belongs to the stamp, so texts that end in a stamp add
// none of their own.
inline const std::string NOW_STAMP = "Mon Mar 04 09:05:07 2024\n";

// The numbered line that shows a problem.
inline std::string problem_line(int number, const ExpectedProblem& problem) {
    // Numbers are set right in two columns, so 1 gives a leading blank and 20 none. The six
    // characters and the final null fit the eight bytes.
    char label[8];
    std::snprintf(label, sizeof label, "%2d.   ", number);
    return label + problem.prompt;
}

// Heads both the console report and the records block.
inline const std::string SEPARATOR =
    std::string("-------- quorvil.exe freeware from ") + PUBLISHER_ADDRESS + "---------\n";

// What the console must show, assembled piece by piece. With a clock held
// still every stamp is the same and every test takes 0 seconds.
class Transcript {
public:
    explicit Transcript(std::string stamp) : stamp_(std::move(stamp)) {}

    // The two prompts run together on one line, and the next text follows directly, since the
    // typed line feeds never reach the output.
    Transcript& opening() {
        text_ += "Corvalle -- multiply/divide integers\n\n";
        text_ += std::string("quorvil.exe -- freeware from ") + PUBLISHER_ADDRESS + "\n";
        text_ += "Dedicated to Torvessa\n\n";
        text_ += "What is your name? ";
        text_ += "How big do you want the factors to be? ";
        return *this;
    }

    Transcript& test_start() {
        text_ += "Starting time:  " + stamp_ + "\n\nOk, GO!!!   Good luck!!!\n\n";
        text_ += "MULTIPLY OR DIVIDE AS INDICATED.\n\n";
        return *this;
    }

    Transcript& problem(int number, const ExpectedProblem& problem) {
        text_ += problem_line(number, problem);
        return *this;
    }

    // The count must already include this answer: the first right answer shows 1.
    Transcript& right(const std::string& name, int count, int number) {
        text_ += "That is right, " + name + "!  Now you have " + std::to_string(count) + " out of " +
                 std::to_string(number) + "\n\n";
        return *this;
    }

    Transcript& wrong(const ExpectedProblem& problem) {
        text_ += "******************* Sorry ... the correct answer is   " + problem.answer + "\n\n";
        return *this;
    }

    // The bound is the one the drill uses, not the one typed, and the grade is given by the caller
    // rather than worked out here.
    Transcript& report(const std::string& name, std::int32_t bound, int count, const std::string& grade) {
        text_ += SEPARATOR + "Test results for " + name + ":\n";
        text_ += "Ending time:    " + stamp_ + "Starting time:  " + stamp_;
        text_ += "Elapsed time:   0 seconds.\n\nTest description: 20 problems, multiply integers\n";
        text_ += range(bound);
        text_ += "You got " + std::to_string(count) + " right out of 20.  Grade is " + percent(count) + "% -- " +
                 grade + "\n";
        text_ += "Timed performance score is " + score(count) + "\n";
        return *this;
    }

    Transcript& go_again_prompt() {
        text_ += "\nDo you want to go again? (y or n) ";
        return *this;
    }

    Transcript& end_of_input() {
        text_ += "\n";
        return *this;
    }

    // The records block of the same test.
    std::string block(const std::string& name, std::int32_t bound, int count, const std::string& grade) const {
        // Only builds the text and leaves the console untouched. The wording differs from the
        // report's: no "Test description:", and grade and percentage are divided by a slash.
        return SEPARATOR + "Test results for " + name + ":\n" + "Ending time:    " + stamp_ +
               "Starting time:  " + stamp_ + "Elapsed time:   0 seconds.\n" + "20 problems, multiply integers\n" +
               range(bound) + "Results: " + std::to_string(count) + " right out of 20, grade " + percent(count) +
               "% / " + grade + "\n" + "Time/performance rating: " + score(count) + "\n";
    }

    const std::string& text() const { return text_; }

private:
    static std::string range(std::int32_t bound) {
        return "Factor range [-" + std::to_string(bound) + "," + std::to_string(bound) + "]\n";
    }
    // Twenty problems make each right answer worth five percent, so 14 right give 70.
    static std::string percent(int count) { return std::to_string(5 * count); }
    // Under one second counts as one: right answers times percentage.
    static std::string score(int count) { return std::to_string(count * 5 * count); }

    std::string stamp_;
    std::string text_;
};

// A whole run: the lines typed, the console texts and the records file.
class Dialogue {
public:
    // The bound is typed and expected unchanged, so it must lie within the drill's limits; a typed
    // 1 would be taken as 2.
    Dialogue(const std::string& name, std::int32_t bound, std::int64_t clock_reading, const std::string& stamp)
        : name_(name), bound_(bound), problems_(clock_reading, bound), transcript_(stamp) {
        script_ = name + "\n" + std::to_string(bound) + "\n";
        transcript_.opening();
    }

    // Answers right where `right` says so, with a wrong number elsewhere.
    Dialogue& take_test(const std::vector<bool>& right, const std::string& grade) {
        transcript_.test_start();
        int count = 0;
        for (int number = 1; number <= 20; ++number) {
            const ExpectedProblem problem = problems_.next();
            transcript_.problem(number, problem);
            if (right[number - 1]) {
                script_ += problem.answer + "\n";
                transcript_.right(name_, ++count, number);
            } else {
                // A digit added at the end changes every integer: 42 becomes 421 and -6 becomes
                // -61.
                script_ += problem.answer + "1\n";
                transcript_.wrong(problem);
            }
        }
        transcript_.report(name_, bound_, count, grade).go_again_prompt();
        records_ += transcript_.block(name_, bound_, count, grade);
        return *this;
    }

    // Adds nothing to the console; what the drill does with the reply is for the next call to
    // describe.
    Dialogue& reply(const std::string& line) {
        script_ += line + "\n";
        return *this;
    }

    Dialogue& end_of_input() {
        transcript_.end_of_input();
        return *this;
    }

    // Drawing from this reference moves the dialogue's own sequence on.
    ExpectedProblems& problems() { return problems_; }
    Transcript& transcript() { return transcript_; }
    const std::string& script() const { return script_; }
    const std::string& console() const { return transcript_.text(); }
    const std::string& records() const { return records_; }

private:
    std::string name_;
    std::int32_t bound_;
    ExpectedProblems problems_;
    Transcript transcript_;
    std::string script_;
    std::string records_;
};

inline const std::vector<bool> ALL_RIGHT(20, true);
inline const std::vector<bool> ALL_WRONG(20, false);
// Ten right, 50 percent, which the drill grades F.
inline const std::vector<bool> ODD_RIGHT = {true, false, true, false, true, false, true, false, true, false,
                                            true, false, true, false, true, false, true, false, true, false};
