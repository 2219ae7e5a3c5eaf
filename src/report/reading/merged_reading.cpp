#include "report/reading/merged_reading.h"

#include <algorithm>
#include <deque>
#include <future>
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

// How much the merge takes before it is gathered on a thread of its own,
// told in lines; and how much it holds of one stream, or takes, where one
// second holds more, in place of waiting for the second's end.
constexpr std::size_t LINES_PER_STRETCH = 16384;
constexpr std::size_t MOST_LINES_OF_ONE_SECOND = LINES_PER_STRETCH;
constexpr std::size_t MOST_LINES_PER_STRETCH = 2 * LINES_PER_STRETCH;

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

// Records held of one read, from `begin` to `end`, with the read that holds them.
struct Slice {
    std::shared_ptr<std::vector<WaitingRecord>> read;
    std::size_t begin;
    std::size_t end;

    const OrderKey& first_key() const { return (*read)[begin].key; }
    const OrderKey& last_key() const { return (*read)[end - 1].key; }
};

// How much a merge holds of a stream, or takes at once, told in lines: an
// answer is one, a test four, as it takes as much room, and a test's
// answers the lines of a usual test.
constexpr std::size_t LINES_OF_A_TEST = 4;
constexpr std::size_t LINES_OF_A_TESTS_ANSWERS = 20;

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

    // Reads on until something is held of more than one second, so that a
    // second's records are taken together, or `most_lines` are held of one,
    // or the file ends.
    void hold_enough(std::size_t most_lines) {
        while (!ended_ && (held_.empty() || (holds_one_second() && lines_held() < most_lines))) {
            read_one();
        }
    }

    // The key of the last record held, which no record to come precedes;
    // none once the file has ended, as nothing more comes.
    std::optional<OrderKey> bound() const {
        return ended_ || held_.empty() ? std::nullopt : std::optional<OrderKey>(held_.back().last_key());
    }

    bool has_ended() const { return ended_ && held_.empty(); }

    // Moves to `taken` the records held from the first on while `before`
    // tells of their key, and tells how many lines they weigh. As the keys
    // rise, a read whose last record is before is taken whole.
    template <typename Before>
    std::size_t take_while(const Before& before, std::vector<Slice>& taken) {
        std::size_t records = 0;
        while (!held_.empty()) {
            Slice& first = held_.front();
            if (before(first.last_key())) {
                records += first.end - first.begin;
                taken.push_back(std::move(first));
                held_.pop_front();
                continue;
            }
            const auto begin = first.read->begin() + static_cast<std::ptrdiff_t>(first.begin);
            const auto end = first.read->begin() + static_cast<std::ptrdiff_t>(first.end);
            const auto cut =
                std::partition_point(begin, end, [&](const WaitingRecord& held) { return before(held.key); });
            if (cut != begin) {
                const auto count = static_cast<std::size_t>(cut - begin);
                taken.push_back({first.read, first.begin, first.begin + count});
                first.begin += count;
                records += count;
            }
            break;
        }
        return records * lines_of_a_record();
    }

    std::size_t file() const { return file_; }

private:
    bool holds_one_second() const {
        return held_.front().first_key().start_seconds == held_.back().last_key().start_seconds;
    }

    std::size_t lines_held() const {
        std::size_t records = 0;
        for (const Slice& slice : held_) {
            records += slice.end - slice.begin;
        }
        return records * lines_of_a_record();
    }

    std::size_t lines_of_a_record() const { return answers_ ? LINES_OF_A_TESTS_ANSWERS : LINES_OF_A_TEST; }

    void read_one() {
        if (to_put_in_order_) {
            put_in_order();
        }
        if (!ended_) {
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
        if (!found.records.empty()) {
            const std::size_t count = found.records.size();
            held_.push_back({std::make_shared<std::vector<WaitingRecord>>(std::move(found.records)), 0, count});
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
    // What was read and is not yet taken, in order.
    std::deque<Slice> held_;
    bool ended_ = false;
};

// What was taken of the records that started in one second. A copy of a
// record holds its start, so what is read again is met among them. The
// first test of a second is fingerprinted only once another test of it
// comes: most seconds hold one test, which then costs no fingerprint.
class RecordsOfOneSecond {
public:
    RecordsSeen& at(std::int64_t start) {
        if (start != start_) {
            start_ = start;
            seen_.clear();
            lone_test_.reset();
            tests_kept_ = false;
        }
        return seen_;
    }

    // Of a test of the second `start`, the file that held it before, if
    // another did; else it is kept as the file's.
    std::optional<std::size_t> test_held_before(std::int64_t start, const HeldTest& test, std::size_t file) {
        RecordsSeen& seen = at(start);
        if (!lone_test_ && !tests_kept_) {
            lone_test_.emplace(&test, file);
            return std::nullopt;
        }
        keep_lone_test();
        const Fingerprint print = test.print();
        if (const auto other = seen.file_with(print, false); other && *other != file) {
            return other;
        }
        seen.keep(print, file, false);
        return std::nullopt;
    }

    // What was seen, handed to the stretch that goes on in the same second:
    // the lone test is fingerprinted first, as its stretch's records are
    // freed.
    RecordsOfOneSecond handed_on() && {
        keep_lone_test();
        return std::move(*this);
    }

private:
    void keep_lone_test() {
        if (lone_test_) {
            seen_.keep(lone_test_->first->print(), lone_test_->second, false);
            lone_test_.reset();
            tests_kept_ = true;
        }
    }

    std::int64_t start_ = 0;
    RecordsSeen seen_;
    // The one test of the second so far, and its file, not yet fingerprinted.
    std::optional<std::pair<const HeldTest*, std::size_t>> lone_test_;
    bool tests_kept_ = false;
};

// Of each file, by the earlier file and whether answers: how many were read
// there before.
using Repeats = std::map<std::size_t, std::map<std::pair<std::size_t, bool>, std::int64_t>>;

// Of what is held, the first line that no other file held first: 0 for a
// test, none where another file held it all. Within one file every test
// counts.
std::optional<std::size_t> first_not_read_before(const WaitingRecord& held, std::size_t file, RecordsOfOneSecond& taken,
                                                 Repeats& repeats) {
    if (const HeldTest* test = std::get_if<HeldTest>(&held.what)) {
        if (const auto other = taken.test_held_before(held.key.start_seconds, *test, file)) {
            ++repeats[file][{*other, false}];
            return std::nullopt;
        }
        return 0;
    }
    RecordsSeen& seen = taken.at(held.key.start_seconds);
    const HeldAnswers& answers = std::get<HeldAnswers>(held.what);
    const Fingerprint print = answers.print();
    std::map<std::size_t, std::int64_t> read_before;
    const std::size_t first = answers.lines_read_before(seen, print, file, read_before);
    for (const auto& [other, count] : read_before) {
        repeats[file][{other, true}] += count;
    }
    seen.keep(print, file, true);
    if (answers.cut()) {
        seen.keep_cut(answers.cut_kept(print), file);
    }
    return first;
}

// A stretch of the merge: of each stream, the records it took, which come
// after all that any stretch before took and before all that any after
// takes. Where the stretch before ended within a second, what it had seen
// of that second is handed on.
struct Stretch {
    explicit Stretch(std::size_t streams) : taken(streams) {}

    std::vector<std::vector<Slice>> taken;
    std::size_t lines = 0;
    std::optional<std::future<RecordsOfOneSecond>> seen_before;
    std::optional<std::promise<RecordsOfOneSecond>> seen_after;
};

// What a stretch gathered, and the records in it read before from another file.
struct StretchGathered {
    PieceGathered gathered;
    Repeats repeats;
};

void gather(WaitingRecord& held, std::size_t file, std::size_t first, const TestGatherer& gatherer,
            const std::string& source, PieceGathered& gathered) {
    if (HeldTest* test = std::get_if<HeldTest>(&held.what)) {
        gatherer.take(test->taken(), held.key.read_order, source, gathered);
        return;
    }
    const HeldAnswers& answers = std::get<HeldAnswers>(held.what);
    AnswerRecord record = answers.test_record();
    for (std::size_t line = first; line < answers.size(); ++line) {
        answers.fill_line(line, record);
        gatherer.take_answer(record, read_order_at(file, answers.offset(line)), source, false, gathered);
    }
}

// How far ahead of the merge a stream's records are fetched, and the size
// of what the memory fetches at once.
constexpr std::size_t RECORDS_FETCHED_AHEAD = 4;
constexpr std::size_t CACHE_LINE = 64;

// Merges a stretch's records by their keys, each stream's taken in turn,
// counts once what another file held first, and gathers the rest.
StretchGathered gathered_from(Stretch& stretch, const std::vector<std::size_t>& file_of_stream,
                              const TestGatherer& gatherer, const std::vector<std::string>& sources,
                              std::string rows_room) {
    StretchGathered done;
    done.gathered.rows = std::move(rows_room);
    RecordsOfOneSecond seen = stretch.seen_before ? stretch.seen_before->get() : RecordsOfOneSecond{};
    struct Place {
        std::size_t slice = 0;
        std::size_t record = 0;
    };
    std::vector<Place> places(stretch.taken.size());
    const auto record_at = [&](std::size_t stream) -> WaitingRecord& {
        const Slice& slice = stretch.taken[stream][places[stream].slice];
        return (*slice.read)[slice.begin + places[stream].record];
    };
    using Turn = std::pair<OrderKey, std::size_t>;
    const auto later = [](const Turn& a, const Turn& b) { return comes_before(b.first, a.first); };
    std::priority_queue<Turn, std::vector<Turn>, decltype(later)> turns(later);
    for (std::size_t stream = 0; stream < stretch.taken.size(); ++stream) {
        if (!stretch.taken[stream].empty()) {
            turns.push({record_at(stream).key, stream});
        }
    }
    while (!turns.empty()) {
        const std::size_t stream = turns.top().second;
        turns.pop();
        WaitingRecord& held = record_at(stream);
        const std::size_t file = file_of_stream[stream];
        if (const std::optional<std::size_t> first = first_not_read_before(held, file, seen, done.repeats)) {
            gather(held, file, *first, gatherer, sources[file], done.gathered);
        }
        Place& place = places[stream];
        const std::vector<Slice>& slices = stretch.taken[stream];
        if (++place.record == slices[place.slice].end - slices[place.slice].begin) {
            place.record = 0;
            ++place.slice;
        }
        if (place.slice < slices.size()) {
            // The records were parsed on other cores: a stream's are asked for
            // a few ahead, so that they come while those before are merged.
            // Written here, as GCC drops a function that only fetches.
            const Slice& slice = slices[place.slice];
            const std::size_t ahead = slice.begin + place.record + RECORDS_FETCHED_AHEAD;
            if (ahead < slice.end) {
                const char* bytes = reinterpret_cast<const char*>(&(*slice.read)[ahead]);
                for (std::size_t at = 0; at < sizeof(WaitingRecord); at += CACHE_LINE) {
                    __builtin_prefetch(bytes + at);
                }
            }
            turns.push({record_at(stream).key, stream});
        }
    }
    if (stretch.seen_after) {
        stretch.seen_after->set_value(std::move(seen).handed_on());
    }
    // The reads are freed here, off the thread that merges.
    stretch.taken = {};
    return done;
}

// Gathers the merge's stretches on threads of their own, and hands over
// what each gathered in the order taken.
class GatheringAhead {
public:
    GatheringAhead(const TestGatherer& gatherer, const std::vector<std::string>& sources,
                   std::vector<std::size_t> file_of_stream, const ReadingCallbacks& callbacks, ReadingTotals& totals,
                   unsigned threads)
        : gatherer_(gatherer),
          sources_(sources),
          file_of_stream_(std::move(file_of_stream)),
          callbacks_(callbacks),
          totals_(totals),
          slots_(std::max(threads, 1U)),
          pool_(std::max(threads, 1U), slots_.size(), [this](std::size_t stretch) {
              Slot& slot = slots_[stretch % slots_.size()];
              slot.gathered =
                  gathered_from(*slot.stretch, file_of_stream_, gatherer_, sources_, std::move(slot.rows_room));
              slot.stretch.reset();
          }) {}

    void gather(Stretch stretch) {
        if (added_ - handed_over_ == slots_.size()) {
            hand_over_next();
        }
        slots_[added_ % slots_.size()].stretch.emplace(std::move(stretch));
        ++added_;
        pool_.add();
    }

    // Hands over all, and tells of each file what it read that another file held first.
    void finish(const std::vector<InputFile>& files) {
        while (handed_over_ < added_) {
            hand_over_next();
        }
        for (const auto& [file, counts] : repeats_) {
            for (const auto& [other, count] : counts) {
                callbacks_.repeated(files[file].name, count, other.second, files[other.first].name);
            }
        }
    }

private:
    // A stretch waiting to be gathered, or being gathered, and what it gathered.
    struct Slot {
        std::optional<Stretch> stretch;
        StretchGathered gathered;
        // The room the rows took last, for the next stretch's, so that it need not grow again.
        std::string rows_room;
    };

    void hand_over_next() {
        Slot& slot = slots_[pool_.next_done() % slots_.size()];
        ++handed_over_;
        StretchGathered done = std::move(slot.gathered);
        slot.gathered = {};
        totals_.tests_read += done.gathered.tests_read;
        totals_.answers_read += done.gathered.answers_read;
        callbacks_.take(done.gathered);
        slot.rows_room = std::move(done.gathered.rows);
        slot.rows_room.clear();
        for (const auto& [file, counts] : done.repeats) {
            for (const auto& [other, count] : counts) {
                repeats_[file][other] += count;
            }
        }
    }

    const TestGatherer& gatherer_;
    const std::vector<std::string>& sources_;
    std::vector<std::size_t> file_of_stream_;
    const ReadingCallbacks& callbacks_;
    ReadingTotals& totals_;
    std::vector<Slot> slots_;
    std::size_t added_ = 0;
    std::size_t handed_over_ = 0;
    Repeats repeats_;
    // Last, so that its workers stop before what they use goes.
    OrderedPool pool_;
};

// Takes into the stretch, of the least key that a record to come may
// follow, what every stream holds of the seconds before it, where there are
// any, so that a second is taken at once; else what holds up to the key
// itself, all that the stream whose key it is holds. Tells whether whole
// seconds were taken; none once every stream has ended.
std::optional<bool> take_next(std::vector<std::unique_ptr<FileStream>>& streams, Stretch& stretch) {
    std::optional<OrderKey> bound;
    std::size_t bound_stream = 0;
    bool all_ended = true;
    for (std::size_t stream = 0; stream < streams.size(); ++stream) {
        streams[stream]->hold_enough(MOST_LINES_OF_ONE_SECOND);
        const std::optional<OrderKey> last = streams[stream]->bound();
        if (last && (!bound || comes_before(*last, *bound))) {
            bound = last;
            bound_stream = stream;
        }
        all_ended = all_ended && streams[stream]->has_ended();
    }
    if (all_ended) {
        return std::nullopt;
    }
    const auto before_bound_second = [&](const OrderKey& key) {
        return !bound || key.start_seconds < bound->start_seconds;
    };
    const auto up_to_bound = [&](const OrderKey& key) { return !comes_before(*bound, key); };
    const auto all = [](const OrderKey&) { return true; };
    std::size_t lines = 0;
    for (std::size_t stream = 0; stream < streams.size(); ++stream) {
        lines += streams[stream]->take_while(before_bound_second, stretch.taken[stream]);
    }
    const bool whole_seconds = lines > 0;
    for (std::size_t stream = 0; !whole_seconds && stream < streams.size(); ++stream) {
        lines += stream == bound_stream ? streams[stream]->take_while(all, stretch.taken[stream])
                                        : streams[stream]->take_while(up_to_bound, stretch.taken[stream]);
    }
    stretch.lines += lines;
    return whole_seconds;
}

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
    const std::size_t read_size = merged_read_size(streams);
    std::vector<std::unique_ptr<FileParse>> parses;
    if (runs != nullptr) {
        for (std::size_t run = 0; run < runs->size(); ++run) {
            const std::int64_t end = run + 1 < runs->size() ? (*runs)[run + 1].begin : -1;
            parses.push_back(std::make_unique<FileParse>(disk, files[0], 0, standard_input, true, threads_of_each,
                                                         piece_size, (*runs)[run].begin, end, read_size));
        }
        return parses;
    }
    for (std::size_t index = 0; index < files.size(); ++index) {
        parses.push_back(std::make_unique<FileParse>(disk, files[index], index, standard_input, in_order(index),
                                                     in_order(index) ? threads_of_each : threads, piece_size, 0, -1,
                                                     read_size));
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
// as in the file read first. What the files hold is taken in stretches that
// follow each other in time order, each merged and gathered on a thread of
// its own; one that ends within a second hands what it saw of it on.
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
    std::vector<std::size_t> file_of_stream;
    for (const auto& stream : streams) {
        file_of_stream.push_back(stream->file());
    }
    GatheringAhead gathering(gatherer, sources, std::move(file_of_stream), callbacks, totals, threads);
    Stretch stretch(stream_count);
    while (const std::optional<bool> whole_seconds = take_next(streams, stretch)) {
        if (stretch.lines >= LINES_PER_STRETCH && (*whole_seconds || stretch.lines >= MOST_LINES_PER_STRETCH)) {
            Stretch next(stream_count);
            if (!*whole_seconds) {
                next.seen_before = stretch.seen_after.emplace().get_future();
            }
            gathering.gather(std::move(stretch));
            stretch = std::move(next);
        }
    }
    gathering.gather(std::move(stretch));
    gathering.finish(files);
    return totals;
}
