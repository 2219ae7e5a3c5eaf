// The files being merged are parsed on worker threads, each file a read of
// 32 KiB at a time in its order, by one worker at a time, a large one in
// pieces at once that hand over the same reads; what each read found, what
// it tells included, waits until it is taken. Reads are taken as the merge
// would read them itself, so what is told comes in the same order.

#include "report/reading/read_ahead.h"

#include <algorithm>
#include <cstring>

#include "report/reading/file_parsing.h"
#include "report/reading/input_bytes.h"
#include "report/reading/pieced_parse.h"

// A test kept with the texts its record points into.
HeldTest held_test(const TestRecord& test) {
    return {test, std::string(test.student_name), std::string(test.grade_text)};
}

const TestRecord& HeldTest::taken() {
    record.student_name = name;
    record.grade_text = grade;
    return record;
}

Fingerprint HeldTest::print() const {
    TestRecord pointing = record;
    pointing.student_name = name;
    pointing.grade_text = grade;
    return fingerprint_of(pointing);
}

namespace {

// Of all files together, how many bytes' worth of reads may wait parsed.
constexpr std::size_t BYTES_AHEAD = 16 * 1024 * 1024;
// A few files being merged are read in larger reads, which each cost less
// to parse; many in smaller ones, as every file holds what a few reads found.
constexpr std::size_t LARGEST_READ = 128 * 1024;
constexpr std::size_t BYTES_READ_AT_ONCE = 512 * 1024;
// Of a file read again in time order: records a worker reads at once,
// bytes read at once, and bytes parsed at a time, about as many as a
// record takes.
constexpr std::size_t RECORDS_A_READ = 512;
constexpr std::size_t WINDOW_SIZE = 64 * 1024;
// A read that goes on from the last reads twice as much, up to the window;
// one elsewhere, most likely of a record alone, only this much.
constexpr std::size_t FIRST_READ_AGAIN = 4 * 1024;
constexpr std::size_t FED_AT_A_TIME = 1024;
constexpr const char* CHANGED = "the file changed while it was read";

// Where a file is read from, if not opened by its name.
std::FILE* stream_of(const InputFile& input, std::FILE* standard_input) {
    if (input.copy != nullptr) {
        return input.copy;
    }
    return input.name == "-" ? standard_input : nullptr;
}

// What each read is read into, on the worker reading it.
std::vector<char>& read_buffer(std::size_t size) {
    static thread_local std::vector<char> buffer;
    if (buffer.size() < size) {
        buffer.resize(size);
    }
    return buffer;
}

// Takes the records parsed in turn, of a file read again from where the
// first of them begins, for as long as each is the next of the places:
// most records out of time order lie beside the ones they come after, so
// one parse reads many.
class RecordsInTurn final : public RecordsSink, public AnswersSink {
public:
    RecordsInTurn(const RecordPlace* places, std::size_t count, std::vector<WaitingRecord>& records)
        : places_(places), count_(count), records_(records) {}

    // Every place taken, or a record met that is not the next.
    bool done() const { return done_; }
    std::size_t taken() const { return taken_; }

    void take_test(const TestRecord& test, const TextPlace& place) override {
        if (in_turn(place.offset)) {
            take(held_test(test));
        }
    }

    void take_answer(const AnswerRecord& answer, const TextPlace& place) override {
        if (HeldAnswers* ended = grouper_.take(answer, place.offset); ended && in_turn(ended->offset(0))) {
            take(std::move(*ended));
        }
    }

    void take_skipped(const TextPlace&, const char*, std::int64_t, const char*) override {}

    void take_skipped_line(const TextPlace&, const char* what) override {
        file_ends_within_a_line_ = std::string_view(what) == UNFINISHED_ANSWER_LINE;
    }

    // At the end of the file, the answers being read end there.
    void finish() {
        if (HeldAnswers* last = grouper_.finish(file_ends_within_a_line_); last && in_turn(last->offset(0))) {
            take(std::move(*last));
        }
    }

private:
    // The first record parsed is taken whatever its place, as where the
    // file was read from; each after it only where it begins at the next.
    bool in_turn(std::int64_t offset) {
        if (!done_ && taken_ > 0 && offset != places_[taken_].offset) {
            done_ = true;
        }
        return !done_;
    }

    template <typename Held>
    void take(Held held) {
        records_.push_back(WaitingRecord{places_[taken_].key, std::move(held)});
        done_ = ++taken_ == count_;
    }

    const RecordPlace* places_;
    std::size_t count_;
    std::vector<WaitingRecord>& records_;
    std::size_t taken_ = 0;
    bool done_ = false;
    AnswerGrouper grouper_;
    bool file_ends_within_a_line_ = false;
};

}  // namespace

std::size_t merged_read_size(std::size_t files) {
    return std::clamp(BYTES_READ_AT_ONCE / std::max<std::size_t>(files, 1), SMALLEST_READ, LARGEST_READ);
}

FileParse::FileParse(DiskInterface& disk, const InputFile& input, std::size_t index, std::FILE* standard_input,
                     bool in_start_order, unsigned threads, std::int64_t piece_size, std::int64_t from, std::int64_t to,
                     std::size_t read_size)
    : disk_(disk),
      input_(input),
      index_(index),
      stream_(stream_of(input, standard_input)),
      kind_(input.kind),
      offset_(from / static_cast<std::int64_t>(read_size) * static_cast<std::int64_t>(read_size)),
      read_size_(read_size),
      finds_places_(!in_start_order),
      from_(from),
      to_(to),
      threads_(threads),
      piece_size_(piece_size) {}

// A piece is read in the reads the whole file is read in, so that what
// each read finds is what it would find there.
FileParse::FileParse(const FileParse& file, std::int64_t from, std::int64_t to)
    : disk_(file.disk_),
      input_(file.input_),
      index_(file.index_),
      stream_(nullptr),
      kind_(file.kind_),
      offset_(from / static_cast<std::int64_t>(file.read_size_) * static_cast<std::int64_t>(file.read_size_)),
      read_size_(file.read_size_),
      finds_places_(file.finds_places_),
      from_(from),
      to_(to),
      threads_(1),
      piece_size_(0),
      planned_(true) {}

FileParse::~FileParse() = default;

ReadFound FileParse::read_next() {
    if (!planned_) {
        plan_pieces();
    }
    if (pieces_) {
        return pieces_->next();
    }
    found_ = ReadFound{};
    // A read holds about as many records as the one before: their room is made at once rather than grown.
    found_.records.reserve(records_a_read_ + records_a_read_ / 4);
    std::vector<char>& buffer = read_buffer(read_size_);
    const bool piece_ended = to_ >= 0 && offset_ >= to_;
    const std::size_t got = piece_ended ? 0 : read_bytes(buffer);
    if (got == 0) {
        found_.last = true;
        if (to_ >= 0 && offset_ < to_ && !failed_) {
            fail(CHANGED);
        }
        if (parser_ && !failed_) {
            parser_->finish(to_ < 0);
            if (HeldAnswers* last = grouper_.finish(file_ends_within_a_line_)) {
                hold(*last);
            }
        }
        return std::move(found_);
    }
    const std::int64_t read_from = offset_ - static_cast<std::int64_t>(got);
    if (!parser_ && from_ == 0) {
        if (const char* refused = refused_text(std::string_view(buffer.data(), got))) {
            found_.last = true;
            fail(refused);
            return std::move(found_);
        }
        if (kind_ == FileKind::by_content) {
            kind_ = kind_of_text(std::string_view(buffer.data(), got));
        }
        if (kind_ == FileKind::answers) {
            found_.told.push_back({ReadFound::Told::answers_file, 0, {}, nullptr, 0, nullptr});
        }
    }
    if (!parser_) {
        parser_ = parser_for(kind_, *this, *this, from_);
    }
    feed(buffer.data(), got, read_from);
    records_a_read_ = found_.records.size();
    return std::move(found_);
}

// Of a read, what lies in the piece is parsed.
void FileParse::feed(const char* data, std::size_t size, std::int64_t read_from) {
    const std::int64_t begin = std::max(from_, read_from);
    std::int64_t end = read_from + static_cast<std::int64_t>(size);
    if (to_ >= 0) {
        end = std::min(end, to_);
    }
    if (begin >= end) {
        return;
    }
    const char* const bytes = data + (begin - read_from);
    const auto length = static_cast<std::size_t>(end - begin);
    if (!first_line_ended_ && std::memchr(bytes, '\n', length) != nullptr) {
        first_line_ended_ = true;
        first_line_read_ = static_cast<std::size_t>(read_from / static_cast<std::int64_t>(read_size_));
    }
    parser_->feed(bytes, length);
}

std::int64_t FileParse::line_ends() const { return parser_ ? parser_->line_ends() : 0; }

std::size_t FileParse::first_read() const {
    return static_cast<std::size_t>(from_ / static_cast<std::int64_t>(read_size_));
}

std::optional<std::int64_t> FileParse::length() const {
    if (stream_ != nullptr) {
        return std::nullopt;
    }
    return InputBytes(disk_, input_.name).size();
}

// A large file of a kind known, by its name, is parsed in pieces at once.
void FileParse::plan_pieces() {
    planned_ = true;
    if (threads_ < 2 || piece_size_ <= 0 || stream_ != nullptr || kind_ == FileKind::by_content) {
        return;
    }
    InputBytes file(disk_, input_.name);
    std::optional<std::int64_t> size = file.size();
    if (size && to_ >= 0) {
        size = std::min(*size, to_);
    }
    if (file.open_error() != 0 || !size || *size - from_ < 2 * piece_size_) {
        return;
    }
    std::vector<std::int64_t> starts = piece_starts(file, kind_, *size, piece_size_, from_);
    if (starts.size() > 1) {
        pieces_ = std::make_unique<PiecedParse>(*this, std::move(starts), threads_);
    }
}

void FileParse::take_test(const TestRecord& test, const TextPlace& place) {
    if (finds_places_) {
        found_.places.push_back({order_key(test, read_order_at(index_, place.offset)), place.offset});
        return;
    }
    found_.records.push_back({order_key(test, read_order_at(index_, place.offset)), held_test(test)});
}

void FileParse::take_answer(const AnswerRecord& answer, const TextPlace& place) {
    if (HeldAnswers* ended = grouper_.take(answer, place.offset)) {
        hold(*ended);
    }
}

void FileParse::take_skipped(const TextPlace& place, const char* what, std::int64_t wrong_line, const char* detail) {
    found_.told.push_back({ReadFound::Told::skipped, place.line, {}, what, wrong_line, detail});
}

void FileParse::take_skipped_line(const TextPlace& place, const char* what) {
    found_.told.push_back({ReadFound::Told::skipped, place.line, {}, what, 0, nullptr});
    file_ends_within_a_line_ = std::string_view(what) == UNFINISHED_ANSWER_LINE;
}

void FileParse::hold(HeldAnswers& answers) {
    const OrderKey key{start_seconds_of(answers.identity().start()), read_order_at(index_, answers.offset(0))};
    if (finds_places_) {
        found_.places.push_back({key, answers.offset(0)});
        return;
    }
    found_.records.push_back({key, std::move(answers)});
}

// The records at `places`: a file out of time order was read once for
// where each record is, so that only those places are kept, and is read
// again in time order, from each place in turn for as many records as lie
// there in order.
ReadFound FileParse::records_at(const RecordPlace* places, std::size_t count) const {
    ReadFound found;
    found.records.reserve(count);
    Window window{std::vector<char>(WINDOW_SIZE)};
    std::string failure;
    for (std::size_t next = 0; next < count;) {
        const std::size_t taken = records_from(places + next, count - next, window, failure, found.records);
        if (taken == 0 || !failure.empty()) {
            found.told.push_back(
                {ReadFound::Told::failed, 0, failure.empty() ? CHANGED : failure, nullptr, 0, nullptr});
            found.last = true;
            break;
        }
        next += taken;
    }
    return found;
}

// Parses from the first place on, taking the records there in turn; how
// many were taken, none where the file no longer holds a record there, and
// `failure` says where it could not be read.
std::size_t FileParse::records_from(const RecordPlace* places, std::size_t count, Window& window, std::string& failure,
                                    std::vector<WaitingRecord>& records) const {
    RecordsInTurn in_turn(places, count, records);
    const std::unique_ptr<TextParser> parser = parser_for(kind_, in_turn, in_turn, places[0].offset);
    for (std::int64_t at = places[0].offset; !in_turn.done();) {
        const std::string_view bytes = bytes_at(at, window, failure);
        if (bytes.empty()) {
            if (failure.empty()) {
                parser->finish(true);
                in_turn.finish();
            }
            break;
        }
        const std::size_t fed = std::min(bytes.size(), FED_AT_A_TIME);
        parser->feed(bytes.data(), fed);
        at += static_cast<std::int64_t>(fed);
    }
    return in_turn.taken();
}

// The bytes of the file from `offset` that were read with it, read anew
// where they were not; none at the end or on a failure.
std::string_view FileParse::bytes_at(std::int64_t offset, Window& window, std::string& failure) const {
    const std::int64_t window_end = window.offset + static_cast<std::int64_t>(window.length);
    const bool read_with = offset >= window.offset && offset < window_end;
    if (!read_with) {
        const std::size_t wanted =
            offset == window_end && window.length > 0 ? std::min(2 * window.length, WINDOW_SIZE) : FIRST_READ_AGAIN;
        DiskRead read{};
        if (stream_ != nullptr) {
            read = InputBytes(stream_).read_at(offset, window.bytes.data(), wanted);
        } else {
            if (!window.file) {
                window.file.emplace(disk_, input_.name);
            }
            if (window.file->open_error() != 0) {
                failure = disk_error_text(window.file->open_error());
                return {};
            }
            read = window.file->read_at(offset, window.bytes.data(), wanted);
        }
        if (read.error != 0) {
            failure = disk_error_text(read.error);
            return {};
        }
        window.offset = offset;
        window.length = read.count;
    }
    const auto from = static_cast<std::size_t>(offset - window.offset);
    return std::string_view(window.bytes.data() + from, window.length - from);
}

// The next bytes of the file, none at its end or on a failure, which is
// told. A named file is opened for each read, so that a class's many files
// are never all open at once.
std::size_t FileParse::read_bytes(std::vector<char>& buffer) {
    DiskRead read{};
    if (stream_ != nullptr) {
        read = InputBytes(stream_).read(buffer.data(), read_size_);
    } else {
        InputBytes file(disk_, input_.name);
        if (file.open_error() != 0) {
            return fail(disk_error_text(file.open_error()));
        }
        read = file.read_at(offset_, buffer.data(), read_size_);
    }
    if (read.error != 0) {
        return fail(disk_error_text(read.error));
    }
    offset_ += static_cast<std::int64_t>(read.count);
    return read.count;
}

std::size_t FileParse::fail(const std::string& reason) {
    found_.told.push_back({ReadFound::Told::failed, 0, reason, nullptr, 0, nullptr});
    failed_ = true;
    return 0;
}

// A stream is read by one thread, as it has one place to read from.
ReadAgain::ReadAgain(const FileParse& file, std::vector<RecordPlace> places, unsigned threads)
    : file_(file),
      places_(std::move(places)),
      reads_((places_.size() + RECORDS_A_READ - 1) / RECORDS_A_READ),
      found_(reads_),
      pool_(reads_, file.is_stream() ? 1 : threads, 2 * std::max(threads, 1U), [this](std::size_t read) {
          const std::size_t first = read * RECORDS_A_READ;
          found_[read] = file_.records_at(places_.data() + first, std::min(RECORDS_A_READ, places_.size() - first));
      }) {}

ReadFound ReadAgain::next() {
    const std::size_t read = pool_.next_done();
    ReadFound found = std::move(*found_[read]);
    found_[read].reset();
    found.last = found.last || read + 1 == reads_;
    return found;
}

ReadAhead::ReadAhead(std::vector<std::unique_ptr<FileParse>>& files, unsigned threads)
    : files_(files),
      states_(files.size()),
      ahead_(std::max<std::size_t>(2, BYTES_AHEAD / (files.size() * files.front()->read_size()))) {
    for (std::size_t file = 0; file < files.size(); ++file) {
        queue(file);
    }
    workers_.start(threads, [this] { work(); });
}

ReadAhead::~ReadAhead() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    work_waits_.notify_all();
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
