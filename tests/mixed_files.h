#pragma once

// Records and answers files with every kind of stretch the readers meet,
// many times over, for comparing readings made in different ways.

#include <string>

#include "records/answers_format.h"
#include "records_text.h"

// A file with every kind of stretch the reader meets, many times over.
inline std::string mixed_records() {
    std::string text;
    for (int i = 0; i < 300; ++i) {
        BlockLines lines;
        lines.student = "Test results for student " + std::to_string(i % 7) + ":";
        // Tenths of a second, which no double holds exactly, so that a sum
        // made in another order would show it.
        lines.set_results(i % 21, std::to_string(i % 13) + "." + std::to_string(i % 9 + 1));
        text += i % 10 == 3 ? lines.text("\r\n") : lines.text();
        if (i % 37 == 5) {
            text += "a stray line\n";
        }
        if (i % 41 == 7) {
            text += lines.text().substr(0, 120);
        }
        if (i % 53 == 11) {
            lines.range = "Factor range [-3,4]";
            text += lines.text();
        }
    }
    return text + block().substr(0, 200);
}

// Answers of many tests, with every kind of line the reader meets.
inline std::string mixed_answers() {
    std::string text;
    for (int test = 0; test < 200; ++test) {
        AnswerLine lines[20];
        for (int i = 0; i < 20; ++i) {
            const std::int32_t left = (test + i) % 12 + 1;
            const std::int32_t right = (test * 7 + i) % 11 - 5;
            const bool product = (test + i) % 3 != 0;
            const std::int32_t answer = product ? left * (right == 0 ? 6 : right) : left;
            const std::int32_t divisor = right == 0 ? 6 : right;
            const bool was_right = (test * i) % 5 != 1;
            lines[i] = {i + 1,
                        product ? left : left * divisor,
                        product ? '*' : '/',
                        divisor,
                        answer,
                        (test + i) % 17 != 0,
                        was_right ? answer : -answer,
                        was_right,
                        (test * 13 + i * 7) % 90};
            lines[i].was_right = lines[i].has_given && lines[i].given == answer;
        }
        char written[20 * ANSWER_LINE_CAPACITY];
        const std::string name = "student " + std::to_string(test % 7);
        const std::string stamp = "Mon Mar 04 09:" + std::to_string(10 + test % 50) + ":07 2024";
        std::string block(written, format_answer_lines(name.c_str(), stamp.c_str(), lines, 20, written));
        if (test % 10 == 3) {
            for (std::size_t at = block.find('\n'); at != std::string::npos; at = block.find('\n', at + 2)) {
                block.insert(at, "\r");
            }
        }
        text += block;
        if (test % 37 == 5) {
            text += "a stray line\n" + std::string(3000, 'x') + "\n";
        }
    }
    return text + "student 1\tMon Mar 04 09:10:07 2024\t1\t2 * 3";
}
