#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/disk_interface.h"
#include "records/answers_parser.h"
#include "records/record_identity.h"
#include "records/records_parser.h"
#include "report/class/student_summary.h"
#include "report/reading/answer_groups.h"
#include "report/reading/input_bytes.h"
#include "report/reading/input_files.h"
#include "report/threads/ordered_pool.h"
#include "report/threads/thread_crew.h"

// A test kept until its turn, with the texts its record points into.
struct HeldTest {
    TestRecord record;
    std::string name;
    std::string grade;

    // The record, pointing into the texts kept, wherever the test has moved.
    const TestRecord& taken();
    Fingerprint print() const;
};

// A test held with copies of the texts its record points into.
HeldTest held_test(const TestRecord& test);

// A test, or a test's answers, read, and where it comes.
struct WaitingRecord {
    OrderKey key;
    std::variant<HeldTest, HeldAnswers> what;
};

// Where a record of a file to be put in time order begins, and where it comes.
struct RecordPlace {
    OrderKey key;
    std::int64_t offset;
};

// What one read of a file found: what it tells, in its order, and what it holds.
struct ReadFound {
    struct Told {
        enum { skipped, failed, answers_file } what;
        std::int64_t line = 0;
        std::string failure;  // why the file could not be read
        // What was skipped, as skipped_text() puts it, its lines counted in the file.
        const char* skipped_what = nullptr;
        std::int64_t wrong_line = 0;
        const char* detail = nullptr;

        // Of what was skipped in a part of a file, its lines counted in the file.
        void count_lines_after(std::int64_t lines_before) {
            if (what == skipped) {
                line += lines_before;
                wrong_line += wrong_line > 0 ? lines_before : 0;
            }
        }
    };
    std::vector<Told> told;
    std::vector<WaitingRecord> records;
    // Of a file to be put in order, where its records are, in place of them.
    std::vector<RecordPlace> places;
    bool last = false;
};

class PiecedParse;

// The bytes a file is read in, unless the merge of few files asks for more.
constexpr std::size_t SMALLEST_READ = 32 * 1024;
// Of the files being merged, the bytes each is read in: more where they are few.
std::size_t merged_read_size(std::size_t files);

// One file parsed a read at a time, on whichever thread reads it next; one out of time order, twice.
class FileParse final : public RecordsSink, public AnswersSink {
public:
    // A large file named is parsed in pieces of `piece_size` on `threads` at once, `from` to `to`, by `read_size`.
    FileParse(DiskInterface& disk, const InputFile& input, std::size_t index, std::FILE* standard_input,
              bool in_start_order, unsigned threads = 1, std::int64_t piece_size = 0, std::int64_t from = 0,
              std::int64_t to = -1, std::size_t read_size = SMALLEST_READ);
    // Of a file, the piece from `from`, where a record begins, to `to`, or to the end where `to` is negative.
    FileParse(const FileParse& file, std::int64_t from, std::int64_t to);
    ~FileParse();

    // The next read's findings, a piece's in the reads of the whole file, then what its end tells; last marked.
    ReadFound read_next();
    // Of a piece read: its lines, its first read, and the read in which its first line ends.
    std::int64_t line_ends() const;
    std::size_t first_read() const;
    std::size_t first_line_read() const { return first_line_read_; }
    std::size_t read_size() const { return read_size_; }

    // The records at `places`, in order, those in a row parsed at once; threaded but for a stream.
    ReadFound records_at(const RecordPlace* places, std::size_t count) const;
    bool is_stream() const { return stream_ != nullptr; }
    // The length of a file named; none for a stream.
    std::optional<std::int64_t> length() const;
    // Where what is parsed ends: -1 at the end of the file.
    std::int64_t end() const { return to_; }

    void take_test(const TestRecord& test, const TextPlace& place) override;
    void take_answer(const AnswerRecord& answer, const TextPlace& place) override;
    void take_skipped(const TextPlace& place, const char* what, std::int64_t wrong_line, const char* detail) override;
    void take_skipped_line(const TextPlace& place, const char* what) override;

private:
    // The bytes of a file last read at `offset`, where records are read again, and the file open meanwhile.
    struct Window {
        std::vector<char> bytes;
        std::int64_t offset = 0;
        std::size_t length = 0;
        std::optional<InputBytes> file{};
    };

    void hold(HeldAnswers& answers);
    void plan_pieces();
    void feed(const char* data, std::size_t size, std::int64_t read_from);
    std::size_t read_bytes(std::vector<char>& buffer);
    std::size_t fail(const std::string& reason);
    std::size_t records_from(const RecordPlace* places, std::size_t count, Window& window, std::string& failure,
                             std::vector<WaitingRecord>& records) const;
    std::string_view bytes_at(std::int64_t offset, Window& window, std::string& failure) const;

    DiskInterface& disk_;
    const InputFile& input_;
    std::size_t index_;
    std::FILE* stream_;
    FileKind kind_;
    std::unique_ptr<TextParser> parser_;
    AnswerGrouper grouper_;
    bool file_ends_within_a_line_ = false;
    std::int64_t offset_ = 0;
    std::size_t read_size_;
    bool failed_ = false;
    ReadFound found_;
    std::size_t records_a_read_ = 0;
    // Out of time order: only where each record is.
    bool finds_places_;
    // Of a piece, where it begins and ends; of the whole file, 0 and -1.
    std::int64_t from_ = 0;
    std::int64_t to_ = -1;
    std::size_t first_line_read_ = 0;
    bool first_line_ended_ = false;
    unsigned threads_;
    std::int64_t piece_size_;
    bool planned_ = false;
    std::unique_ptr<PiecedParse> pieces_;
};

// Reads a file's records again in time order, a few hundred at a time on worker threads, for taking in turn.
class ReadAgain {
public:
    ReadAgain(const FileParse& file, std::vector<RecordPlace> places, unsigned threads);

    // The next records in order; the last are marked.
    ReadFound next();

private:
    const FileParse& file_;
    std::vector<RecordPlace> places_;
    std::size_t reads_;
    std::vector<std::optional<ReadFound>> found_;
    OrderedPool pool_;
};

// Parses the files' next reads on worker threads, each file's in its order, a few ahead of their taking.
class ReadAhead {
public:
    ReadAhead(std::vector<std::unique_ptr<FileParse>>& files, unsigned threads);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Waits for the file's next read, in order.
    ReadFound next(std::size_t file);

private:
    struct FileState {
        std::deque<ReadFound> found;
        bool queued = false;  // to be read, or being read
        bool ended = false;
    };

    void queue(std::size_t file);
    void work();

    std::vector<std::unique_ptr<FileParse>>& files_;
    std::vector<FileState> states_;
    std::size_t ahead_;
    std::deque<std::size_t> queued_;
    // The file whose next read is waited for.
    static constexpr std::size_t NOT_WAITING = static_cast<std::size_t>(-1);
    std::size_t waiting_for_ = NOT_WAITING;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable work_waits_;
    std::condition_variable found_waits_;
    // Last, so that the workers have stopped before what they use goes.
    CrewTasks workers_;
};
