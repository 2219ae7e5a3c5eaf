// A large file parsed in pieces at once finds, read by read, what one parse
// of it finds: the same records in the same reads, the same lines skipped
// and told at the same lines, and a failed read in the same place.

#include "report/reading/pieced_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mixed_files.h"
#include "report/reading/file_parsing.h"
#include "scripted_disk.h"

namespace {

std::string told_text(const ReadFound::Told& told) {
    switch (told.what) {
        case ReadFound::Told::answers_file:
            return "answers file; ";
        case ReadFound::Told::failed:
            return "failed: " + told.failure + "; ";
        default:
            return std::to_string(told.line) + ": " + told.skipped_what + " " + std::to_string(told.wrong_line) + " " +
                   (told.detail != nullptr ? told.detail : "") + "; ";
    }
}

std::string record_text(const WaitingRecord& record) {
    std::string text = std::to_string(record.key.start_seconds) + "/" + std::to_string(record.key.read_order) + " ";
    if (const HeldTest* test = std::get_if<HeldTest>(&record.what)) {
        return text + test->name + " " + std::to_string(test->print().high) + "; ";
    }
    const HeldAnswers& answers = std::get<HeldAnswers>(record.what);
    return text + std::to_string(answers.size()) + " answers from " + std::to_string(answers.offset(0)) +
           (answers.cut() ? " cut " : " ") + std::to_string(answers.print().high) + "; ";
}

// What each read of the file found, read after read.
template <typename NextRead>
std::vector<std::string> reads_of(NextRead next_read) {
    std::vector<std::string> reads;
    for (bool last = false; !last && reads.size() < 10000;) {
        const ReadFound found = next_read();
        last = found.last;
        std::string text;
        for (const ReadFound::Told& told : found.told) {
            text += told_text(told);
        }
        for (const WaitingRecord& record : found.records) {
            text += record_text(record);
        }
        for (const RecordPlace& place : found.places) {
            text += "at " + std::to_string(place.offset) + " " + std::to_string(place.key.start_seconds) + "; ";
        }
        reads.push_back(text);
    }
    return reads;
}

constexpr std::size_t READ_END = 32 * 1024;

// Records where a record is cut short just before a read ends, and the
// separator after it runs into the next read, where one parse tells it.
std::string records_cut_across_a_read() {
    std::string text;
    while (text.size() + 600 < READ_END) {
        text += block("Ann");
    }
    BlockLines cut;
    const std::string lines = cut.separator + "\n" + "Test results for :\n" + cut.end + "\n";
    cut.student = "Test results for " + std::string(READ_END - 10 - text.size() - lines.size(), 'n') + ":";
    text += cut.text().substr(0, lines.size() + cut.student.size() - 18);
    for (int i = 0; i < 150; ++i) {
        text += block("Bob");
    }
    return text;
}

// A test's answers, under the name.
std::string test_lines(const std::string& name, int test) {
    AnswerLine lines[20];
    for (int i = 0; i < 20; ++i) {
        lines[i] = {i + 1, 3, '*', i + 1, 3 * (i + 1), true, 3 * (i + 1), true, 25};
    }
    const std::string stamp = "Mon Mar 04 09:" + std::to_string(10 + test % 50) + ":07 2024";
    char written[20 * ANSWER_LINE_CAPACITY];
    return std::string(written, format_answer_lines(name.c_str(), stamp.c_str(), lines, 20, written));
}

// Answers where a test's first line runs from one read into the next, in
// which one parse ends the test before it: that test's name is as long as
// makes it end just before the read does.
std::string answers_across_a_read() {
    std::string text;
    for (int test = 0; text.size() < 3 * READ_END; ++test) {
        std::string next = test_lines("student " + std::to_string(test % 5), test);
        const std::size_t gap = READ_END > text.size() ? READ_END - text.size() : 0;
        if (gap >= next.size() + 50 && gap < 2 * next.size() + 50) {
            for (std::size_t length = 1; text.size() + next.size() + 40 <= READ_END; ++length) {
                next = test_lines(std::string(length, 'n'), test);
            }
        }
        text += next;
    }
    return text;
}

}  // namespace

TEST(PiecedParse, FindsReadByReadWhatOneParseFinds) {
    const std::string records = mixed_records();
    const struct {
        const char* what;
        std::string text;
    } files[] = {
        {"records", records},
        {"records after a byte-order mark", "\xEF\xBB\xBF" + records},
        {"records with a line longer than a read",
         records.substr(0, 50000) + std::string(70000, 'x') + "\n" + records.substr(50000)},
        {"answers", mixed_answers()},
        {"records cut short across a read", records_cut_across_a_read()},
        {"answers across a read", answers_across_a_read()},
    };
    for (const auto& file : files) {
        for (const bool in_start_order : {true, false}) {
            ScriptedDisk disk;
            disk.files = {{"file.txt", file.text}};
            const std::vector<InputFile> inputs = input_files(disk, {"file.txt"}, false);
            ASSERT_EQ(inputs.size(), 1U);
            FileParse whole(disk, inputs[0], 0, nullptr, in_start_order);
            const auto read_whole = [&] { return whole.read_next(); };
            const std::vector<std::string> expected = reads_of(read_whole);
            ASSERT_GT(expected.size(), 3U) << file.what;
            const auto size = static_cast<std::int64_t>(file.text.size());
            for (const std::int64_t piece_size : {300, 997, 4096, 40000}) {
                InputBytes bytes(disk, "file.txt");
                PiecedParse pieces(whole, piece_starts(bytes, inputs[0].kind, size, piece_size), 4);
                EXPECT_EQ(reads_of([&] { return pieces.next(); }), expected)
                    << file.what << ", pieces of " << piece_size;
            }
            // Told to, the file's own parse reads it in pieces.
            FileParse in_pieces(disk, inputs[0], 0, nullptr, in_start_order, 4, 997);
            EXPECT_EQ(reads_of([&] { return in_pieces.read_next(); }), expected) << file.what;
            // A read that fails ends the file there, whoever reads it.
            disk.read_fails_at = size * 2 / 3;
            FileParse failing(disk, inputs[0], 0, nullptr, in_start_order);
            const std::vector<std::string> failed = reads_of([&] { return failing.read_next(); });
            ASSERT_NE(failed.back().find("failed: "), std::string::npos) << file.what;
            InputBytes bytes(disk, "file.txt");
            PiecedParse failing_pieces(failing, piece_starts(bytes, inputs[0].kind, size, 997), 4);
            EXPECT_EQ(reads_of([&] { return failing_pieces.next(); }), failed) << file.what;
        }
    }
}
