#include "report/reading/merged_reading.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <unordered_map>
#include <variant>

#include "report/class/student_summary.h"
#include "report/reading/answer_groups.h"
#include "report/reading/file_parsing.h"
#include "report/reading/input_bytes.h"
#include "report/reading/records_seen.h"

namespace {

// Small, since every file being merged holds what one read found.
constexpr std::size_t STREAM_READ_SIZE = 32 * 1024;
constexpr std::size_t TAKEN_PER_HANDOVER = 4096;

// A test kept until its turn, with the texts its record points into.
struct HeldTest {
    TestRecord record;
    std::string name;
    std::string grade;
};

// A test, or a test's answers, read, and where it comes.
struct WaitingRecord {
    OrderKey key;
    std::variant<HeldTest, HeldAnswers> what;
};

bool held_before(const WaitingRecord& a, const WaitingRecord& b) { return comes_before(a.key, b.key); }

// What the files being merged share.
struct Merge {
    DiskInterface& disk;
    const ReadingCallbacks& callbacks;
    ReadingTotals& totals;
};

// Where a file is read from, if not opened by its name.
std::FILE* stream_of(const InputFile& input, std::FILE* standard_input) {
    if (input.copy != nullptr) {
        return input.copy;
    }
    return input.name == "-" ? standard_input : nullptr;
}

// One file read as a stream of what it holds, in the order of the starts.
class FileStream final : public RecordsSink, public AnswersSink {
public:
    FileStream(const InputFile& input, std::size_t index, std::FILE* standard_input, bool in_start_order, Merge& merge)
        : input_(input),
          index_(index),
          stream_(stream_of(input, standard_input)),
          kind_(input.kind),
          read_whole_(!in_start_order),
          merge_(merge) {}

    // What comes next, or none once all is taken.
    WaitingRecord* head() {
        if (held_.empty() && !ended_) {
            read_more();
        }
        return held_.empty() ? nullptr : &held_.front();
    }

    void pop() { held_.pop_front(); }

    std::size_t index() const { return index_; }

    void take_test(const TestRecord& test, const TextPlace& place) override {
        HeldTest held{test, std::string(test.student_name), std::string(test.grade_text)};
        held_.push_back({order_key(test, read_order_at(index_, place.offset)), std::move(held)});
    }

    void take_answer(const AnswerRecord& answer, const TextPlace& place) override {
        if (std::optional<HeldAnswers> ended = grouper_.take(answer, place.offset)) {
            hold(*ended);
        }
    }

    void take_skipped(const TextPlace& place, const char* what, std::int64_t wrong_line, const char* detail) override {
        skipped(place, skipped_text(what, wrong_line, detail));
    }

    void take_skipped_line(const TextPlace& place, const char* what) override {
        skipped(place, skipped_text(what, 0, nullptr));
        file_ends_within_a_line_ = std::string_view(what) == UNFINISHED_ANSWER_LINE;
    }

private:
    void hold(HeldAnswers& answers) {
        const OrderKey key{start_seconds_of(answers.record(0).start_time), read_order_at(index_, answers.offset(0))};
        held_.push_back({key, std::move(answers)});
    }
    void skipped(const TextPlace& place, const std::string& what) {
        merge_.callbacks.skipped(input_.name, place.line, what);
        ++(kind_ == FileKind::answers ? merge_.totals.answers_skipped : merge_.totals.skipped);
    }

    // Reads on until something is held or the file ends: all of it where the
    // file is to be put in order.
    void read_more() {
        do {
            read_piece();
        } while (!ended_ && (held_.empty() || read_whole_));
        if (read_whole_) {
            std::sort(held_.begin(), held_.end(), held_before);
        }
    }

    void read_piece() {
        std::vector<char>& buffer = buffer_of_every_stream();
        const std::size_t got = read_bytes(buffer);
        if (got == 0) {
            ended_ = true;
            if (parser_ && !failed_) {
                parser_->finish(true);
                if (std::optional<HeldAnswers> last = grouper_.finish(file_ends_within_a_line_)) {
                    hold(*last);
                }
            }
            return;
        }
        if (!parser_) {
            if (const char* refused = refused_text(std::string_view(buffer.data(), got))) {
                ended_ = true;
                fail(refused);
                return;
            }
            if (kind_ == FileKind::by_content) {
                kind_ = kind_of_text(std::string_view(buffer.data(), got));
            }
            merge_.totals.answers_files += kind_ == FileKind::answers ? 1 : 0;
            parser_ = parser_for(kind_, *this, *this, 0);
        }
        parser_->feed(buffer.data(), got);
    }

    // The next bytes of the file, none at its end or on a failure, which is
    // told. A named file is opened for each read, so that a class's many
    // files are never all open at once.
    std::size_t read_bytes(std::vector<char>& buffer) {
        DiskRead read{};
        if (stream_ != nullptr) {
            read = InputBytes(stream_).read(buffer.data(), buffer.size());
        } else {
            InputBytes file(merge_.disk, input_.name);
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

    std::size_t fail(const std::string& reason) {
        merge_.callbacks.failed(input_.name, reason);
        merge_.totals.every_file_read = false;
        failed_ = true;
        return 0;
    }

    static std::vector<char>& buffer_of_every_stream() {
        static thread_local std::vector<char> buffer(STREAM_READ_SIZE);
        return buffer;
    }

    const InputFile& input_;
    std::size_t index_;
    std::FILE* stream_;
    FileKind kind_;
    bool read_whole_;
    Merge& merge_;
    std::unique_ptr<TextParser> parser_;
    AnswerGrouper grouper_;
    bool file_ends_within_a_line_ = false;
    std::deque<WaitingRecord> held_;
    std::int64_t offset_ = 0;
    bool ended_ = false;
    bool failed_ = false;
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

// Hands what is held to the gatherer, unless another file held it first;
// within one file every test counts.
void take(WaitingRecord& held, std::size_t file, const TestGatherer& gatherer, const std::string& source,
          RecordsOfOneSecond& taken, Repeats& repeats, PieceGathered& gathered) {
    RecordsSeen& seen = taken.at(held.key.start_seconds);
    if (HeldTest* test = std::get_if<HeldTest>(&held.what)) {
        TestRecord record = test->record;
        record.student_name = test->name;
        record.grade_text = test->grade;
        const Fingerprint print = fingerprint_of(record);
        if (const auto other = seen.file_with(print, false); other && *other != file) {
            ++repeats[file][{*other, false}];
            return;
        }
        seen.keep(print, file, false);
        gatherer.take(record, held.key.read_order, source, gathered);
        return;
    }
    HeldAnswers& answers = std::get<HeldAnswers>(held.what);
    std::map<std::size_t, std::int64_t> read_before;
    const std::size_t first = answers.lines_read_before(seen, file, read_before);
    for (const auto& [other, count] : read_before) {
        repeats[file][{other, true}] += count;
    }
    seen.keep(answers.identity().print(), file, true);
    if (answers.cut()) {
        seen.keep_cut(answers.identity(), file);
    }
    for (std::size_t line = first; line < answers.size(); ++line) {
        gatherer.take_answer(answers.record(line), read_order_at(file, answers.offset(line)), source, false, gathered);
    }
}

void hand_over(PieceGathered& gathered, const ReadingCallbacks& callbacks, ReadingTotals& totals) {
    totals.tests_read += gathered.tests_read;
    totals.answers_read += gathered.answers_read;
    callbacks.take(gathered);
    gathered = PieceGathered{};
}

}  // namespace

// Reads the files as streams merged by the start of each test, so that tests
// and answers are taken in time order: those without a known start first,
// and those that started in the same second in the order of the files and
// their lines. A file that does not hold its tests in that order, as
// `in_start_order` tells of each, is read whole and put in order first; the
// others are read a little at a time. A test or an answer read again from
// another file counts once, as in the file read first.
ReadingTotals read_merged_by_start(DiskInterface& disk, const std::vector<InputFile>& files,
                                   const std::vector<bool>& in_start_order, std::FILE* standard_input,
                                   const TestGatherer& gatherer, const ReadingCallbacks& callbacks) {
    ReadingTotals totals;
    const std::vector<std::string> sources = sources_of(files);
    Merge merge{disk, callbacks, totals};
    std::vector<std::unique_ptr<FileStream>> streams;
    for (std::size_t index = 0; index < files.size(); ++index) {
        const bool in_order = index < in_start_order.size() && in_start_order[index];
        streams.push_back(std::make_unique<FileStream>(files[index], index, standard_input, in_order, merge));
    }
    const auto later = [](FileStream* a, FileStream* b) { return held_before(*b->head(), *a->head()); };
    std::priority_queue<FileStream*, std::vector<FileStream*>, decltype(later)> turns(later);
    for (const auto& stream : streams) {
        if (stream->head() != nullptr) {
            turns.push(stream.get());
        }
    }
    RecordsOfOneSecond taken;
    Repeats repeats;
    PieceGathered gathered;
    for (std::size_t count = 1; !turns.empty(); ++count) {
        FileStream* stream = turns.top();
        turns.pop();
        take(*stream->head(), stream->index(), gatherer, sources[stream->index()], taken, repeats, gathered);
        stream->pop();
        if (stream->head() != nullptr) {
            turns.push(stream);
        }
        if (count % TAKEN_PER_HANDOVER == 0) {
            hand_over(gathered, callbacks, totals);
        }
    }
    hand_over(gathered, callbacks, totals);
    for (const auto& [file, counts] : repeats) {
        for (const auto& [other, count] : counts) {
            callbacks.repeated(files[file].name, count, other.second, files[other.first].name);
        }
    }
    return totals;
}
