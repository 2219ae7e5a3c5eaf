#include "report/reading/merged_reading.h"

#include <algorithm>
#include <deque>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <queue>

#include "report/class/student_summary.h"
#include "report/reading/answer_groups.h"
#include "report/reading/file_parsing.h"
#include "report/reading/read_ahead.h"
#include "report/reading/records_seen.h"

namespace {

// How much the merge takes before it is gathered on a thread of its own:
// so many tests, or answers of four times as many lines, which take as much
// room while they wait.
constexpr std::size_t TESTS_PER_HANDOVER = 4096;
constexpr std::size_t LINES_PER_HANDOVER = 4 * TESTS_PER_HANDOVER;

// What the streams tell as they read, at once; or where the streams are
// the runs of one file, in its order: each run's once those before it have
// ended.
class Telling {
public:
    Telling(const ReadingCallbacks& callbacks, ReadingTotals& totals, std::size_t runs_of_one_file)
        : callbacks_(callbacks), totals_(totals), held_(runs_of_one_file), ended_(runs_of_one_file, false) {}

    void tell(std::size_t stream, const InputFile& input, ReadFound::Told told, bool answers) {
        if (stream > current_ && stream < held_.size()) {
            held_[stream].push_back({&input, std::move(told), answers});
            return;
        }
        tell_now({&input, std::move(told), answers});
    }

    void ended(std::size_t stream) {
        if (stream >= ended_.size()) {
            return;
        }
        ended_[stream] = true;
        while (current_ < ended_.size() && ended_[current_]) {
            if (++current_ < held_.size()) {
                for (Held& held : held_[current_]) {
                    tell_now(std::move(held));
                }
                held_[current_] = {};
            }
        }
    }

private:
    struct Held {
        const InputFile* input;
        ReadFound::Told told;
        bool answers;
    };

    void tell_now(Held held) {
        const ReadFound::Told& told = held.told;
        if (told.what == ReadFound::Told::answers_file) {
            ++totals_.answers_files;
        } else if (told.what == ReadFound::Told::failed) {
            callbacks_.failed(held.input->name, told.failure);
            totals_.every_file_read = false;
        } else {
            callbacks_.skipped(held.input->name, told.line,
                               skipped_text(told.skipped_what, told.wrong_line, told.detail));
            ++(held.answers ? totals_.answers_skipped : totals_.skipped);
        }
    }

    const ReadingCallbacks& callbacks_;
    ReadingTotals& totals_;
    std::vector<std::vector<Held>> held_;
    std::vector<bool> ended_;
    std::size_t current_ = 0;
};

// What the files being merged share.
struct Merge {
    ReadAhead& ahead;
    unsigned threads;
    Telling& telling;
};

// Of a file to be put in time order, how many places to make room for at
// once: as many as records of the length of its first read's would fill it,
// and a quarter more. So the places need not be copied as they grow, which
// costs twice their room at once, and room never filled is never touched.
std::size_t places_expected(const std::vector<RecordPlace>& first_read, std::optional<std::int64_t> length) {
    if (!length || first_read.size() < 2) {
        return 0;
    }
    const std::int64_t span = first_read.back().offset - first_read.front().offset;
    const std::int64_t record_length = span / static_cast<std::int64_t>(first_read.size() - 1);
    if (record_length <= 0) {
        return 0;
    }
    return static_cast<std::size_t>(*length / record_length + *length / record_length / 4) + first_read.size();
}

// One file, or one run of a file in time order, read as a stream of what
// it holds, in the order of the starts; the lines it tells counted on from
// `lines_before`.
class FileStream {
public:
    FileStream(const InputFile& input, std::size_t stream, std::size_t file, const FileParse& parse,
               bool in_start_order, Merge& merge, std::int64_t lines_before = 0)
        : input_(input),
          stream_(stream),
          file_(file),
          parse_(parse),
          to_put_in_order_(!in_start_order),
          merge_(merge),
          lines_before_(lines_before) {}

    // What comes next, or none once all is taken.
    WaitingRecord* head() {
        if (next_ == held_->size() && !ended_) {
            read_more();
        }
        return next_ == held_->size() ? nullptr : &(*held_)[next_];
    }

    void pop() { ++next_; }

    // What head() points into, shared with what takes it.
    const std::shared_ptr<std::vector<WaitingRecord>>& held() const { return held_; }

    std::size_t stream() const { return stream_; }
    std::size_t file() const { return file_; }

private:
    // Takes reads until something is held or the file ends.
    void read_more() {
        held_ = std::make_shared<std::vector<WaitingRecord>>();
        next_ = 0;
        if (to_put_in_order_) {
            put_in_order();
        }
        while (!ended_ && held_->empty()) {
            take(again_ ? again_->next() : merge_.ahead.next(stream_));
        }
    }

    // Takes every read, which tells where each record is, and has the
    // records read again in time order.
    void put_in_order() {
        to_put_in_order_ = false;
        std::vector<RecordPlace> places;
        while (!ended_) {
            ReadFound found = merge_.ahead.next(stream_);
            if (places.empty()) {
                places.reserve(places_expected(found.places, parse_.length()));
            }
            places.insert(places.end(), found.places.begin(), found.places.end());
            take(std::move(found));
        }
        if (!places.empty()) {
            std::sort(places.begin(), places.end(),
                      [](const RecordPlace& a, const RecordPlace& b) { return comes_before(a.key, b.key); });
            ended_ = false;
            again_ = std::make_unique<ReadAgain>(parse_, std::move(places), merge_.threads);
        }
    }

    // Tells what the read found, in its order, and holds what it read.
    void take(ReadFound found) {
        for (ReadFound::Told& told : found.told) {
            answers_ = answers_ || told.what == ReadFound::Told::answers_file;
            told.count_lines_after(lines_before_);
            merge_.telling.tell(stream_, input_, std::move(told), answers_);
        }
        if (held_->empty()) {
            *held_ = std::move(found.records);
        } else {
            std::move(found.records.begin(), found.records.end(), std::back_inserter(*held_));
        }
        ended_ = found.last;
        if (ended_) {
            merge_.telling.ended(stream_);
        }
    }

    const InputFile& input_;
    std::size_t stream_;
    std::size_t file_;
    const FileParse& parse_;
    bool to_put_in_order_;
    Merge& merge_;
    std::int64_t lines_before_;
    // Of a file put in order, its records read again.
    std::unique_ptr<ReadAgain> again_;
    bool answers_ = false;
    // What was read last, taken from `next_` on.
    std::shared_ptr<std::vector<WaitingRecord>> held_ = std::make_shared<std::vector<WaitingRecord>>();
    std::size_t next_ = 0;
    bool ended_ = false;
};

// What was taken of the tests that started in one second. A copy of a test
// holds its start, so what is read again is met among them.
class RecordsOfOneSecond {
public:
    RecordsSeen& at(std::int64_t start) {
        if (start != start_) {
            start_ = start;
            seen_.clear();
        }
        return seen_;
    }

private:
    std::int64_t start_ = 0;
    RecordsSeen seen_;
};

// Of each file, by the earlier file and whether answers: how many were read
// there before.
using Repeats = std::map<std::size_t, std::map<std::pair<std::size_t, bool>, std::int64_t>>;

// Of what is held, the first line that no other file held first: 0 for a
// test, none where another file held it all. Within one file every test
// counts.
std::optional<std::size_t> first_not_read_before(const WaitingRecord& held, std::size_t file, RecordsOfOneSecond& taken,
                                                 Repeats& repeats) {
    RecordsSeen& seen = taken.at(held.key.start_seconds);
    if (const HeldTest* test = std::get_if<HeldTest>(&held.what)) {
        if (const auto other = seen.file_with(test->print, false); other && *other != file) {
            ++repeats[file][{*other, false}];
            return std::nullopt;
        }
        seen.keep(test->print, file, false);
        return 0;
    }
    const HeldAnswers& answers = std::get<HeldAnswers>(held.what);
    std::map<std::size_t, std::int64_t> read_before;
    const std::size_t first = answers.lines_read_before(seen, file, read_before);
    for (const auto& [other, count] : read_before) {
        repeats[file][{other, true}] += count;
    }
    seen.keep(answers.identity().print(), file, true);
    if (answers.cut()) {
        seen.keep_cut(answers.identity(), file);
    }
    return first;
}

// What the merge took, in its order, with the first line of each to take.
struct Taken {
    WaitingRecord* held;
    std::size_t file;
    std::size_t first;
};

// What the merge took, a batch at a time, and the reads that hold it,
// which are freed where the batch is gathered.
struct Batch {
    using Read = std::shared_ptr<std::vector<WaitingRecord>>;

    explicit Batch(std::size_t streams) : last_read_of_stream(streams, nullptr) { taken.reserve(TESTS_PER_HANDOVER); }

    void take(const Read& read, WaitingRecord& held, std::size_t stream, std::size_t file, std::size_t first) {
        // A read held here is not freed, so no other comes at its address.
        if (last_read_of_stream[stream] != read.get()) {
            last_read_of_stream[stream] = read.get();
            reads.push_back(read);
        }
        taken.push_back({&held, file, first});
        if (const HeldAnswers* answers = std::get_if<HeldAnswers>(&held.what)) {
            lines += answers->size() - first;
        } else {
            ++tests;
        }
    }

    bool full() const { return tests == TESTS_PER_HANDOVER || lines >= LINES_PER_HANDOVER; }

    void release() {
        taken = {};
        reads = {};
    }

    std::vector<Taken> taken;
    std::vector<Read> reads;
    std::vector<const std::vector<WaitingRecord>*> last_read_of_stream;
    std::size_t tests = 0;
    std::size_t lines = 0;
};

PieceGathered gathered_from(Batch& batch, const TestGatherer& gatherer, const std::vector<std::string>& sources) {
    PieceGathered gathered;
    for (const Taken& taken : batch.taken) {
        const std::string& source = sources[taken.file];
        if (HeldTest* test = std::get_if<HeldTest>(&taken.held->what)) {
            gatherer.take(test->taken(), taken.held->key.read_order, source, gathered);
            continue;
        }
        const HeldAnswers& answers = std::get<HeldAnswers>(taken.held->what);
        AnswerRecord record = answers.test_record();
        for (std::size_t line = taken.first; line < answers.size(); ++line) {
            answers.fill_line(line, record);
            gatherer.take_answer(record, read_order_at(taken.file, answers.offset(line)), source, false, gathered);
        }
    }
    return gathered;
}

// Gathers what the merge took, a batch at a time on threads of their own,
// and hands each over in the order taken.
class GatheringAhead {
public:
    GatheringAhead(const TestGatherer& gatherer, const std::vector<std::string>& sources,
                   const ReadingCallbacks& callbacks, ReadingTotals& totals, unsigned threads)
        : gatherer_(gatherer),
          sources_(sources),
          callbacks_(callbacks),
          totals_(totals),
          most_waiting_(std::max(threads, 1U)) {}

    void gather(Batch batch) {
        if (pending_.size() >= most_waiting_) {
            hand_over_first();
        }
        pending_.push_back(std::async(std::launch::async, [this, batch = std::move(batch)]() mutable {
            PieceGathered gathered = gathered_from(batch, gatherer_, sources_);
            batch.release();
            return gathered;
        }));
    }

    void finish() {
        while (!pending_.empty()) {
            hand_over_first();
        }
    }

private:
    void hand_over_first() {
        PieceGathered gathered = pending_.front().get();
        pending_.pop_front();
        totals_.tests_read += gathered.tests_read;
        totals_.answers_read += gathered.answers_read;
        callbacks_.take(gathered);
    }

    const TestGatherer& gatherer_;
    const std::vector<std::string>& sources_;
    const ReadingCallbacks& callbacks_;
    ReadingTotals& totals_;
    std::size_t most_waiting_;
    std::deque<std::future<PieceGathered>> pending_;
};

// Whether the file of the index holds its records in time order, as told.
bool holds_in_order(const std::vector<bool>& in_start_order, std::size_t index) {
    return index < in_start_order.size() && in_start_order[index];
}

// The parse of each stream: of each file, or of each run of the one file.
// Each large file, or run, is parsed in pieces on its share of the threads;
// a file out of time order on all of them, as it is read whole for where its
// records are before the merge takes anything.
std::vector<std::unique_ptr<FileParse>> parses_of(DiskInterface& disk, const std::vector<InputFile>& files,
                                                  const std::vector<bool>& in_start_order,
                                                  const std::vector<FilePart>* runs, std::FILE* standard_input,
                                                  unsigned threads, std::int64_t piece_size) {
    const auto in_order = [&](std::size_t index) { return holds_in_order(in_start_order, index); };
    const std::size_t streams = runs != nullptr ? runs->size() : files.size();
    const unsigned threads_of_each = std::max(1U, threads / static_cast<unsigned>(streams));
    std::vector<std::unique_ptr<FileParse>> parses;
    if (runs != nullptr) {
        for (std::size_t run = 0; run < runs->size(); ++run) {
            const std::int64_t end = run + 1 < runs->size() ? (*runs)[run + 1].begin : -1;
            parses.push_back(std::make_unique<FileParse>(disk, files[0], 0, standard_input, true, threads_of_each,
                                                         piece_size, (*runs)[run].begin, end));
        }
        return parses;
    }
    for (std::size_t index = 0; index < files.size(); ++index) {
        parses.push_back(std::make_unique<FileParse>(disk, files[index], index, standard_input, in_order(index),
                                                     in_order(index) ? threads_of_each : threads, piece_size));
    }
    return parses;
}

}  // namespace

// Reads the files as streams merged by the start of each test, so that tests
// and answers are taken in time order: those without a known start first,
// and those that started in the same second in the order of the files and
// their lines. A file that does not hold its tests in that order, as
// `in_start_order` tells of each, is read first for where each record
// begins, and then again record by record in time order; the others are
// read a little at a time. A file read alone that is a few runs in time
// order, as the plan tells, is merged from its runs, what it skipped told in
// its order. A test or an answer read again from another file counts once,
// as in the file read first.
ReadingTotals read_merged_by_start(DiskInterface& disk, const std::vector<InputFile>& files,
                                   const std::vector<bool>& in_start_order, std::FILE* standard_input,
                                   const TestGatherer& gatherer, const ReadingCallbacks& callbacks,
                                   const ReadingPlan& plan) {
    ReadingTotals totals;
    const std::vector<std::string> sources = sources_of(files);
    const unsigned threads = reading_threads(plan);
    const auto in_order = [&](std::size_t index) { return holds_in_order(in_start_order, index); };
    // A file out of time order read alone, as a few runs in time order, is merged from its runs.
    const std::vector<FilePart>* runs =
        files.size() == 1 && !in_order(0) && !plan.runs_in_time_order.empty() && plan.runs_in_time_order[0]
            ? &*plan.runs_in_time_order[0]
            : nullptr;
    const std::size_t stream_count = runs != nullptr ? runs->size() : files.size();
    std::vector<std::unique_ptr<FileParse>> parses =
        parses_of(disk, files, in_start_order, runs, standard_input, threads, plan.piece_size);
    ReadAhead ahead(parses, threads);
    Telling telling(callbacks, totals, runs != nullptr ? runs->size() : 0);
    Merge merge{ahead, threads, telling};
    std::vector<std::unique_ptr<FileStream>> streams;
    for (std::size_t stream = 0; stream < stream_count; ++stream) {
        const std::size_t file = runs != nullptr ? 0 : stream;
        streams.push_back(std::make_unique<FileStream>(files[file], stream, file, *parses[stream],
                                                       runs != nullptr || in_order(file), merge,
                                                       runs != nullptr ? (*runs)[stream].lines_before : 0));
    }
    // Each stream by the key of what it holds next, so that a turn compares keys alone.
    using Turn = std::pair<OrderKey, FileStream*>;
    const auto later = [](const Turn& a, const Turn& b) { return comes_before(b.first, a.first); };
    std::priority_queue<Turn, std::vector<Turn>, decltype(later)> turns(later);
    for (const auto& stream : streams) {
        if (stream->head() != nullptr) {
            turns.push({stream->head()->key, stream.get()});
        }
    }
    RecordsOfOneSecond taken;
    Repeats repeats;
    GatheringAhead gathering(gatherer, sources, callbacks, totals, threads);
    Batch batch(stream_count);
    while (!turns.empty()) {
        FileStream* stream = turns.top().second;
        turns.pop();
        WaitingRecord& held = *stream->head();
        if (const std::optional<std::size_t> first = first_not_read_before(held, stream->file(), taken, repeats)) {
            batch.take(stream->held(), held, stream->stream(), stream->file(), *first);
        }
        stream->pop();
        if (stream->head() != nullptr) {
            turns.push({stream->head()->key, stream});
        }
        if (batch.full()) {
            gathering.gather(std::move(batch));
            batch = Batch(stream_count);
        }
    }
    gathering.gather(std::move(batch));
    gathering.finish();
    for (const auto& [file, counts] : repeats) {
        for (const auto& [other, count] : counts) {
            callbacks.repeated(files[file].name, count, other.second, files[other.first].name);
        }
    }
    return totals;
}
