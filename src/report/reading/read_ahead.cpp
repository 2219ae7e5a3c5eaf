// The files being merged are parsed on worker threads, each file a read of
// 32 KiB at a time in its order, by one worker at a time; what each read
// found, what it tells included, waits until it is taken. Reads are taken
// as the merge would read them itself, so what is told comes in the same
// order.

#include "report/reading/read_ahead.h"

#include <algorithm>

#include "report/reading/file_parsing.h"
#include "report/reading/input_bytes.h"

namespace {

// Small, since every file being merged holds what a few reads found.
constexpr std::size_t STREAM_READ_SIZE = 32 * 1024;
// How many reads of all files together may wait parsed.
constexpr std::size_t READS_AHEAD = 256;

// Where a file is read from, if not opened by its name.
std::FILE* stream_of(const InputFile& input, std::FILE* standard_input) {
    if (input.copy != nullptr) {
        return input.copy;
    }
    return input.name == "-" ? standard_input : nullptr;
}

}  // namespace

bool held_before(const WaitingRecord& a, const WaitingRecord& b) { return comes_before(a.key, b.key); }

FileParse::FileParse(DiskInterface& disk, const InputFile& input, std::size_t index, std::FILE* standard_input)
    : disk_(disk), input_(input), index_(index), stream_(stream_of(input, standard_input)), kind_(input.kind) {}

ReadFound FileParse::read_next() {
    found_ = ReadFound{};
    std::vector<char> buffer(STREAM_READ_SIZE);
    const std::size_t got = read_bytes(buffer);
    if (got == 0) {
        found_.last = true;
        if (parser_ && !failed_) {
            parser_->finish(true);
            if (HeldAnswers* last = grouper_.finish(file_ends_within_a_line_)) {
                hold(*last);
            }
        }
        return std::move(found_);
    }
    if (!parser_) {
        if (const char* refused = refused_text(std::string_view(buffer.data(), got))) {
            found_.last = true;
            fail(refused);
            return std::move(found_);
        }
        if (kind_ == FileKind::by_content) {
            kind_ = kind_of_text(std::string_view(buffer.data(), got));
        }
        if (kind_ == FileKind::answers) {
            found_.told.push_back({ReadFound::Told::answers_file, 0, std::string()});
        }
        parser_ = parser_for(kind_, *this, *this, 0);
    }
    parser_->feed(buffer.data(), got);
    return std::move(found_);
}

void FileParse::take_test(const TestRecord& test, const TextPlace& place) {
    HeldTest held{test, std::string(test.student_name), std::string(test.grade_text), fingerprint_of(test)};
    found_.records.push_back({order_key(test, read_order_at(index_, place.offset)), std::move(held)});
}

void FileParse::take_answer(const AnswerRecord& answer, const TextPlace& place) {
    if (HeldAnswers* ended = grouper_.take(answer, place.offset)) {
        hold(*ended);
    }
}

void FileParse::take_skipped(const TextPlace& place, const char* what, std::int64_t wrong_line, const char* detail) {
    found_.told.push_back({ReadFound::Told::skipped, place.line, skipped_text(what, wrong_line, detail)});
}

void FileParse::take_skipped_line(const TextPlace& place, const char* what) {
    found_.told.push_back({ReadFound::Told::skipped, place.line, skipped_text(what, 0, nullptr)});
    file_ends_within_a_line_ = std::string_view(what) == UNFINISHED_ANSWER_LINE;
}

void FileParse::hold(HeldAnswers& answers) {
    const OrderKey key{start_seconds_of(answers.record(0).start_time), read_order_at(index_, answers.offset(0))};
    found_.records.push_back({key, std::move(answers)});
}

// The next bytes of the file, none at its end or on a failure, which is
// told. A named file is opened for each read, so that a class's many files
// are never all open at once.
std::size_t FileParse::read_bytes(std::vector<char>& buffer) {
    DiskRead read{};
    if (stream_ != nullptr) {
        read = InputBytes(stream_).read(buffer.data(), buffer.size());
    } else {
        InputBytes file(disk_, input_.name);
        if (file.open_error() != 0) {
            return fail(disk_error_text(file.open_error()));
        }
        read = file.read_at(offset_, buffer.data(), buffer.size());
    }
    if (read.error != 0) {
        return fail(disk_error_text(read.error));
    }
    offset_ += static_cast<std::int64_t>(read.count);
    return read.count;
}

std::size_t FileParse::fail(const std::string& reason) {
    found_.told.push_back({ReadFound::Told::failed, 0, reason});
    failed_ = true;
    return 0;
}

ReadAhead::ReadAhead(std::vector<std::unique_ptr<FileParse>>& files, unsigned threads)
    : files_(files), states_(files.size()), ahead_(std::max<std::size_t>(2, READS_AHEAD / files.size())) {
    for (std::size_t file = 0; file < files.size(); ++file) {
        queue(file);
    }
    for (unsigned i = 0; i < threads; ++i) {
        workers_.emplace_back([this] { work(); });
    }
}

ReadAhead::~ReadAhead() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    work_waits_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

ReadFound ReadAhead::next(std::size_t file) {
    std::unique_lock<std::mutex> lock(mutex_);
    FileState& state = states_[file];
    waiting_for_ = file;
    found_waits_.wait(lock, [&] { return !state.found.empty(); });
    waiting_for_ = NOT_WAITING;
    ReadFound found = std::move(state.found.front());
    state.found.pop_front();
    // Read again once half what is read ahead is taken, not for each read.
    if (!state.queued && !state.ended && state.found.size() <= ahead_ / 2) {
        queue(file);
        work_waits_.notify_one();
    }
    return found;
}

// Called with the lock held.
void ReadAhead::queue(std::size_t file) {
    states_[file].queued = true;
    queued_.push_back(file);
}

// A file is read by one worker at a time, until it is far enough ahead.
void ReadAhead::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        work_waits_.wait(lock, [&] { return stopping_ || !queued_.empty(); });
        if (stopping_) {
            return;
        }
        const std::size_t file = queued_.front();
        queued_.pop_front();
        FileState& state = states_[file];
        do {
            lock.unlock();
            ReadFound found = files_[file]->read_next();
            lock.lock();
            state.ended = found.last;
            state.found.push_back(std::move(found));
            if (waiting_for_ == file) {
                found_waits_.notify_one();
            }
        } while (!stopping_ && !state.ended && state.found.size() < ahead_);
        state.queued = false;
    }
}
