// How a large file is split up: pieces of about piece_size bytes, read on
// up to `threads` threads at once. Pieces of answers are larger, so that
// each adds up many answers to every fact before it is merged.

#include "report/reading/records_reading.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "report/class/student_summary.h"
#include "report/reading/answer_groups.h"
#include "report/reading/file_parsing.h"
#include "report/reading/input_bytes.h"
#include "report/reading/piece_facts.h"
#include "report/reading/read_ahead.h"
#include "report/reading/records_seen.h"
#include "report/threads/ordered_pool.h"

namespace {

constexpr std::size_t READ_SIZE = 128 * 1024;
// A file's pieces are parsed on as many threads as the machine has, short
// of where the pieces being read at once cost more memory than they save
// time. Files being merged share fewer, as the one thread that merges them
// sets the pace.
constexpr unsigned MOST_THREADS = 8;
constexpr unsigned MOST_PIECE_THREADS = 16;
// Of a file out of time order, how many pieces' worth of its parts may be
// read as one to be put in order, each held whole until it is.
constexpr std::int64_t MOST_PIECES_JOINED = 4;
// A piece whose tests lie in more runs of time order than this is put in
// order whole; one in fewer is split into its runs.
constexpr std::size_t MOST_RUNS_A_PIECE = 2;
// A file of at most so many runs in time order may be merged from them.
constexpr std::size_t MOST_RUNS_MERGED = 32;

unsigned threads_up_to(const ReadingPlan& plan, unsigned most) {
    return plan.threads > 0 ? plan.threads : std::clamp(std::thread::hardware_concurrency(), 1U, most);
}

struct Skipped {
    std::int64_t line;
    const char* what;
    std::int64_t wrong_line;
    const char* detail;
};

// Whether what was read came in the order of the starts, piece by piece,
// and the least and the latest start read.
struct StartOrder {
    bool any = false;
    std::int64_t first = 0;
    std::int64_t last = 0;
    bool in_order = true;
    std::int64_t least = std::numeric_limits<std::int64_t>::max();
    std::int64_t latest = std::numeric_limits<std::int64_t>::min();

    void add(std::int64_t start) {
        if (!any) {
            first = start;
            any = true;
        } else if (start < last) {
            in_order = false;
        }
        last = start;
        least = std::min(least, start);
        latest = std::max(latest, start);
    }

    void append(const StartOrder& later) {
        if (!later.any) {
            return;
        }
        if (!any) {
            *this = later;
            return;
        }
        in_order = in_order && later.in_order && later.first >= last;
        last = later.last;
        least = std::min(least, later.least);
        latest = std::max(latest, later.latest);
    }
};

// The runs of tests in time order that a piece holds, where it holds only a
// few: where each begins, how its starts lie, and where its starts leap
// furthest, as where the tests of another part may come between.
struct PieceRuns {
    struct Leap {
        TextPlace place;  // of the test after it
        std::int64_t before = 0;
        std::int64_t after = 0;
    };
    struct Run {
        TextPlace place;  // counted from the piece's start
        StartOrder order;
        std::optional<Leap> leap;
    };
    std::vector<Run> runs;
    bool few = true;

    void add(std::int64_t start, const TextPlace& place) {
        if (!few) {
            return;
        }
        if (runs.empty() || start < runs.back().order.last) {
            if (runs.size() == MOST_RUNS_A_PIECE) {
                few = false;
                runs.clear();
                return;
            }
            runs.push_back({place, StartOrder{}, std::nullopt});
        } else if (Run& run = runs.back();
                   !run.leap || length(start, run.order.last) > length(run.leap->after, run.leap->before)) {
            run.leap = Leap{place, run.order.last, start};
        }
        runs.back().order.add(start);
    }

    // Of starts in order, however far apart, even from an unknown one.
    static std::uint64_t length(std::int64_t later, std::int64_t earlier) {
        return static_cast<std::uint64_t>(later) - static_cast<std::uint64_t>(earlier);
    }
};

// Of tests in time order, how their starts lie.
StartOrder starts_from(std::int64_t first, std::int64_t last) {
    StartOrder order;
    order.add(first);
    order.add(last);
    return order;
}

// A piece of a file as a first reading found it: where it begins, the lines before it, and how its starts lie.
struct PieceOrder {
    std::int64_t start;
    std::int64_t lines_before;
    StartOrder order;
    PieceRuns runs;
};

// Of a piece, the part that begins at a test: the piece itself for its first run.
FilePart part_at(const PieceOrder& piece, const TextPlace& place, bool first_run) {
    return first_run ? FilePart{piece.start, piece.lines_before}
                     : FilePart{place.offset, piece.lines_before + place.line - 1};
}

// A part of a file out of order, and how its starts lie.
struct PartOrder {
    FilePart part;
    StartOrder order;
};

// The file's pieces as parts: each piece, or where it holds a few runs,
// each run cut where its starts leap furthest. A part without tests goes
// with the one before it.
std::vector<PartOrder> parts_of(const std::vector<PieceOrder>& pieces) {
    std::vector<PartOrder> parts;
    const auto add = [&](const PartOrder& part) {
        if (!parts.empty() && !part.order.any) {
            return;
        }
        if (parts.size() == 1 && !parts[0].order.any) {
            parts[0].order = part.order;
            return;
        }
        parts.push_back(part);
    };
    for (const PieceOrder& piece : pieces) {
        if (!piece.runs.few || piece.runs.runs.empty()) {
            add({{piece.start, piece.lines_before}, piece.order});
            continue;
        }
        for (std::size_t run = 0; run < piece.runs.runs.size(); ++run) {
            const PieceRuns::Run& begun = piece.runs.runs[run];
            const FilePart part = part_at(piece, begun.place, run == 0);
            if (!begun.leap) {
                add({part, begun.order});
                continue;
            }
            const PieceRuns::Leap& leap = *begun.leap;
            add({part, starts_from(begun.order.first, leap.before)});
            add({part_at(piece, leap.place, false), starts_from(leap.after, begun.order.last)});
        }
    }
    return parts;
}

// Where a file out of time order may be read a group of parts at a time:
// the parts by their least start, a part joining the group before it
// where its tests would come among that group's, so that every group's tests
// come after those of the groups before. Ties keep the file's order. Where
// a group would take more than a few pieces' room, none: the whole file is
// put in order.
std::optional<PiecesPutInOrder> pieces_put_in_order(const std::vector<PieceOrder>& pieces, std::int64_t length,
                                                    std::int64_t piece_size) {
    const std::vector<PartOrder> parts = parts_of(pieces);
    PiecesPutInOrder put;
    for (const PartOrder& part : parts) {
        put.parts.push_back(part.part);
    }
    const auto end_of = [&](std::size_t part) { return part + 1 < parts.size() ? parts[part + 1].part.begin : length; };
    std::vector<std::size_t> by_start(parts.size());
    for (std::size_t part = 0; part < parts.size(); ++part) {
        by_start[part] = part;
    }
    std::stable_sort(by_start.begin(), by_start.end(),
                     [&](std::size_t a, std::size_t b) { return parts[a].order.least < parts[b].order.least; });
    std::size_t last_in_file = 0;
    std::int64_t room = 0;
    for (const std::size_t part : by_start) {
        const StartOrder& order = parts[part].order;
        const bool joins = !put.groups.empty() && (order.least < put.groups.back().latest ||
                                                   (order.least == put.groups.back().latest && part < last_in_file));
        if (!joins) {
            put.groups.push_back({{}, false, order.latest});
            last_in_file = part;
            room = 0;
        }
        PiecesPutInOrder::Group& group = put.groups.back();
        group.parts.push_back(part);
        group.latest = std::max(group.latest, order.latest);
        last_in_file = std::max(last_in_file, part);
        room += end_of(part) - parts[part].part.begin;
        if (group.parts.size() > 1 && room > MOST_PIECES_JOINED * piece_size) {
            return std::nullopt;
        }
        group.to_sort = group.parts.size() > 1 || !order.in_order;
    }
    for (PiecesPutInOrder::Group& group : put.groups) {
        std::sort(group.parts.begin(), group.parts.end());
    }
    return put;
}

// Where a file out of time order is a few runs of tests in time order, where
// each begins; none where it is not.
std::optional<std::vector<FilePart>> runs_in_time_order(const std::vector<PieceOrder>& pieces) {
    std::vector<FilePart> runs{{pieces.front().start, 0}};
    std::optional<std::int64_t> last;
    for (const PieceOrder& piece : pieces) {
        if (!piece.runs.few) {
            return std::nullopt;
        }
        for (std::size_t run = 0; run < piece.runs.runs.size(); ++run) {
            const PieceRuns::Run& begun = piece.runs.runs[run];
            if (last && begun.order.first < *last) {
                if (runs.size() == MOST_RUNS_MERGED) {
                    return std::nullopt;
                }
                runs.push_back(part_at(piece, begun.place, run == 0));
            }
            last = begun.order.last;
        }
    }
    return runs;
}

// What was found in one piece of a file; lines count from the piece's start.
struct PieceRead {
    PieceGathered gathered;
    StartOrder order;
    PieceRuns runs;
    std::vector<Skipped> skipped;
    std::int64_t line_ends = 0;
    std::string failure;  // why the piece could not be read, if it could not
    // What was read, for the files after this one; and how many tests or
    // answers had been read from each earlier file.
    std::vector<Fingerprint> seen;
    std::optional<RecordsSeen::Cut> cut;
    std::map<std::size_t, std::int64_t> repeats;
    // Of a file out of order, tests in time order that come after every part's.
    std::vector<std::pair<OrderKey, HeldTest>> later;
};

// Whether a file may hold records as a file of `kind` does: one of its
// kind, or either of them one whose kind its text tells.
bool may_hold_alike(const InputFile& file, FileKind kind) {
    return file.kind == kind || file.kind == FileKind::by_content || kind == FileKind::by_content;
}

// What takes each test and answer read: the gatherer, and where there are
// several files, what the files before held, which does not count again.
struct RecordsDestination {
    const std::vector<std::string>& sources;  // each file as named, by its index
    const TestGatherer& gatherer;
    const RecordsSeen* seen;
    bool starts_only;
};

class FindingsSink : public RecordsSink, public AnswersSink, public StartsSink {
public:
    // Answers past `end_begins` are near the end of their file.
    FindingsSink(const RecordsDestination& taker, std::size_t file_index, PieceRead& findings,
                 std::int64_t end_begins = -1)
        : taker_(taker), file_index_(file_index), findings_(findings), end_begins_(end_begins) {}

    void take_test(const TestRecord& test, const TextPlace& place) override {
        take_start(test.start_time, place);
        if (taker_.seen != nullptr) {
            const Fingerprint print = fingerprint_of(test);
            if (const auto file = taker_.seen->file_with(print, false)) {
                ++findings_.repeats[*file];
                return;
            }
            findings_.seen.push_back(print);
        }
        const std::uint64_t read_order = read_order_at(file_index_, place.offset);
        if (puts_in_order_) {
            in_turn_.push_back({order_key(test, read_order), in_turn_.size()});
            held_.push_back(held_test(test));
            return;
        }
        taker_.gatherer.take(test, read_order, taker_.sources[file_index_], findings_.gathered);
    }

    // The tests are held until all are read, and then taken in time order;
    // those that began later than `latest` are kept for later.
    void put_in_order(std::int64_t latest = std::numeric_limits<std::int64_t>::max()) {
        puts_in_order_ = true;
        latest_ = latest;
    }

    void take_start(const std::optional<LocalTime>& start, const TextPlace& place) override {
        const std::int64_t seconds = start_seconds_of(start);
        findings_.order.add(seconds);
        findings_.runs.add(seconds, place);
    }

    void take_skipped(const TextPlace& place, const char* what, std::int64_t wrong_line, const char* detail) override {
        findings_.skipped.push_back({place.line, what, wrong_line, detail});
    }

    void take_answer(const AnswerRecord& answer, const TextPlace& place) override {
        if (HeldAnswers* ended = grouper_.take(answer, place.offset)) {
            take_answers(*ended);
        }
    }

    void take_skipped_line(const TextPlace& place, const char* what) override {
        findings_.skipped.push_back({place.line, what, 0, nullptr});
        file_ends_within_a_line_ = std::string_view(what) == UNFINISHED_ANSWER_LINE;
    }

    // Where only the order is wanted, what takes the starts.
    StartsSink* starts_wanted() { return taker_.starts_only ? this : nullptr; }

    // Takes the test's answers read last, or the tests held, once what was parsed has ended.
    void finish() {
        if (HeldAnswers* last = grouper_.finish(file_ends_within_a_line_)) {
            take_answers(*last);
        }
        std::sort(in_turn_.begin(), in_turn_.end(),
                  [](const auto& a, const auto& b) { return comes_before(a.first, b.first); });
        for (const auto& [key, held] : in_turn_) {
            if (key.start_seconds > latest_) {
                findings_.later.push_back({key, std::move(held_[held])});
                continue;
            }
            taker_.gatherer.take(held_[held].taken(), key.read_order, taker_.sources[file_index_], findings_.gathered);
        }
    }

private:
    // A test's answers that an earlier file held count there; the others
    // are taken, and kept for the files after this one. Its lines share
    // their start, which tells the order once.
    void take_answers(HeldAnswers& answers) {
        findings_.order.add(start_seconds_of(answers.identity().start()));
        std::size_t first = 0;
        if (taker_.seen != nullptr) {
            const Fingerprint print = answers.print();
            first = answers.lines_read_before(*taker_.seen, print, file_index_, findings_.repeats);
            findings_.seen.push_back(print);
            if (answers.cut()) {
                findings_.cut = answers.cut_kept(print);
            }
        }
        AnswerRecord record = answers.test_record();
        for (std::size_t line = first; line < answers.size(); ++line) {
            const std::int64_t offset = answers.offset(line);
            answers.fill_line(line, record);
            taker_.gatherer.take_answer(record, read_order_at(file_index_, offset), taker_.sources[file_index_],
                                        offset > end_begins_, findings_.gathered);
        }
    }

    const RecordsDestination& taker_;
    std::size_t file_index_;
    PieceRead& findings_;
    std::int64_t end_begins_;
    AnswerGrouper grouper_;
    bool file_ends_within_a_line_ = false;
    bool puts_in_order_ = false;
    std::int64_t latest_ = std::numeric_limits<std::int64_t>::max();
    std::vector<HeldTest> held_;
    std::vector<std::pair<OrderKey, std::size_t>> in_turn_;
};

// Hands what was found to the callbacks, with lines counted in the file.
class Emitter {
public:
    Emitter(const std::vector<InputFile>& files, const ReadingCallbacks& callbacks, ReadingTotals& totals,
            std::int64_t piece_size)
        : files_(files), callbacks_(callbacks), totals_(totals), piece_size_(piece_size) {}

    void start_file(const std::string& name, std::size_t index) {
        name_ = &name;
        index_ = index;
        order_ = StartOrder{};
        pieces_.clear();
        failed_ = false;
        length_ = 0;
        kind_ = FileKind::records;
        lines_before_ = 0;
    }

    void set_length(std::int64_t length) { length_ = length; }

    void set_kind(FileKind kind) {
        kind_ = kind;
        totals_.answers_files += kind == FileKind::answers ? 1 : 0;
    }

    // Of a piece of a large file, also how its starts lie.
    void emit_piece(PieceRead& findings, std::int64_t start) {
        pieces_.push_back({start, lines_before_, findings.order, std::move(findings.runs)});
        emit(findings);
    }

    // Tells what was skipped, its lines counted on from the pieces emitted before.
    void tell_skipped(const std::vector<Skipped>& skipped) {
        for (const Skipped& each : skipped) {
            const std::int64_t wrong_line = each.wrong_line > 0 ? lines_before_ + each.wrong_line : 0;
            callbacks_.skipped(*name_, lines_before_ + each.line, skipped_text(each.what, wrong_line, each.detail));
        }
        (kind_ == FileKind::answers ? totals_.answers_skipped : totals_.skipped) +=
            static_cast<std::int64_t>(skipped.size());
    }

    void emit(PieceRead& findings) {
        tell_skipped(findings.skipped);
        totals_.tests_read += findings.gathered.tests_read;
        totals_.answers_read += findings.gathered.answers_read;
        callbacks_.take(findings.gathered);
        order_.append(findings.order);
        findings.order = StartOrder{};
        findings.runs = PieceRuns{};
        findings.skipped.clear();
        findings.gathered = PieceGathered{};
        if (later_of_its_kind() && !findings.seen.empty()) {
            seen_.push_back(std::move(findings.seen));
        }
        if (findings.cut) {
            cut_ = std::move(findings.cut);
        }
        for (const auto& [file, count] : findings.repeats) {
            repeats_[file] += count;
        }
        findings.seen.clear();
        findings.cut.reset();
        findings.repeats.clear();
    }

    // Once a file is read, what it held is read before the next, and how
    // much of it was read before is told.
    void end_file(RecordsSeen& seen, std::size_t file_index, unsigned threads) {
        totals_.in_start_order.push_back(order_.in_order);
        totals_.lengths.push_back(length_);
        const bool read_in_pieces = !order_.in_order && kind_ == FileKind::records && !pieces_.empty() && !failed_;
        totals_.pieces_put_in_order.push_back(read_in_pieces ? pieces_put_in_order(pieces_, length_, piece_size_)
                                                             : std::nullopt);
        totals_.runs_in_time_order.push_back(
            read_in_pieces && !totals_.pieces_put_in_order.back() ? runs_in_time_order(pieces_) : std::nullopt);
        if (!seen_.empty()) {
            seen.keep_file(std::move(seen_), file_index, kind_ == FileKind::answers, threads);
        }
        if (cut_) {
            seen.keep_cut(*cut_, file_index);
        }
        for (const auto& [file, count] : repeats_) {
            callbacks_.repeated(*name_, count, kind_ == FileKind::answers, files_[file].name);
        }
        seen_.clear();
        cut_.reset();
        repeats_.clear();
    }

    void end_piece(std::int64_t line_ends) { lines_before_ += line_ends; }

    void fail(const std::string& reason) {
        callbacks_.failed(*name_, reason);
        totals_.every_file_read = false;
        failed_ = true;
    }

private:
    const std::vector<InputFile>& files_;
    const ReadingCallbacks& callbacks_;
    ReadingTotals& totals_;
    std::int64_t piece_size_;
    std::vector<std::vector<Fingerprint>> seen_;
    std::optional<RecordsSeen::Cut> cut_;
    std::map<std::size_t, std::int64_t> repeats_;
    StartOrder order_;
    std::vector<PieceOrder> pieces_;
    bool failed_ = false;
    // Whether a file read after this one may hold what it holds again.
    bool later_of_its_kind() const {
        return std::any_of(files_.begin() + static_cast<std::ptrdiff_t>(index_) + 1, files_.end(),
                           [&](const InputFile& file) { return may_hold_alike(file, kind_); });
    }

    const std::string* name_ = nullptr;
    std::size_t index_ = 0;
    FileKind kind_ = FileKind::records;
    std::int64_t lines_before_ = 0;
    std::int64_t length_ = 0;
};

// A stream read to its end in one piece, handing over what was found as it
// goes, so that rows are written while the stream is still being read. A
// stream of a kind not known is told by its first bytes.
void read_stream(InputBytes& stream, FileKind kind, std::size_t file_index, std::int64_t end_begins,
                 const RecordsDestination& taker, Emitter& emitter) {
    PieceRead findings;
    FindingsSink sink(taker, file_index, findings, end_begins);
    std::unique_ptr<TextParser> parser;
    std::vector<char> buffer(READ_SIZE);
    std::int64_t length = 0;
    DiskRead read{};
    while ((read = stream.read(buffer.data(), buffer.size())).count > 0) {
        const std::size_t got = read.count;
        length += static_cast<std::int64_t>(got);
        emitter.set_length(length);
        if (!parser) {
            if (const char* refused = refused_text(std::string_view(buffer.data(), got))) {
                emitter.fail(refused);
                return;
            }
            kind = kind == FileKind::by_content ? kind_of_text(std::string_view(buffer.data(), got)) : kind;
            emitter.set_kind(kind);
            parser = parser_for(kind, sink, sink, 0, sink.starts_wanted());
        }
        parser->feed(buffer.data(), got);
        emitter.emit(findings);
    }
    if (read.error != 0) {
        emitter.fail(disk_error_text(read.error));
        return;
    }
    if (parser) {
        parser->finish(true);
        sink.finish();
        emitter.emit(findings);
    }
}

// Feeds the parser the file's bytes from `begin` to `end`; false, and why
// in `failure`, where they could not be read.
bool feed_part(InputBytes& file, TextParser& parser, std::int64_t begin, std::int64_t end, std::string& failure) {
    std::vector<char> buffer(READ_SIZE);
    for (std::int64_t left = end - begin; left > 0;) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::int64_t>(left, READ_SIZE));
        const DiskRead read = file.read_at(end - left, buffer.data(), wanted);
        const std::size_t got = read.count;
        if (got == 0) {
            failure = read.error != 0 ? disk_error_text(read.error) : "the file was cut short while read";
            return false;
        }
        const bool first = begin == 0 && left == end;
        if (const char* refused = first ? refused_text(std::string_view(buffer.data(), got)) : nullptr) {
            failure = refused;
            return false;
        }
        parser.feed(buffer.data(), got);
        left -= static_cast<std::int64_t>(got);
    }
    return true;
}

// The pieces share the file, read at their own offsets on their threads.
PieceRead read_piece(InputBytes& file, const InputFile& input, std::size_t file_index, std::int64_t start,
                     std::int64_t end, bool last, std::int64_t end_begins, const RecordsDestination& taker) {
    PieceRead findings;
    FindingsSink sink(taker, file_index, findings, end_begins);
    const std::unique_ptr<TextParser> parser = parser_for(input.kind, sink, sink, start, sink.starts_wanted());
    if (!feed_part(file, *parser, start, end, findings.failure)) {
        return findings;
    }
    parser->finish(last);
    sink.finish();
    findings.line_ends = parser->line_ends();
    return findings;
}

// Of a file out of time order, a group of its parts, their tests put in
// order together where they must be. What each part skipped is kept apart,
// its lines counted in the file, to be told in the file's order.
PieceRead read_group(InputBytes& file, const InputFile& input, std::size_t file_index, std::int64_t size,
                     const PiecesPutInOrder& put, std::size_t group, const RecordsDestination& taker,
                     std::vector<std::vector<Skipped>>& skipped) {
    PieceRead findings;
    FindingsSink sink(taker, file_index, findings);
    const std::size_t last_part = put.parts.size() - 1;
    const std::vector<std::size_t>& parts = put.groups[group].parts;
    // Whatever was written since the first reading lies in the last part,
    // and what began later than every test the first reading found in its
    // group comes after every part.
    if (parts.back() == last_part) {
        sink.put_in_order(put.groups[group].latest);
    } else if (put.groups[group].to_sort) {
        sink.put_in_order();
    }
    for (const std::size_t part : parts) {
        const std::int64_t begin = put.parts[part].begin;
        const std::int64_t end = part == last_part ? size : put.parts[part + 1].begin;
        const std::unique_ptr<TextParser> parser = parser_for(input.kind, sink, sink, begin, sink.starts_wanted());
        if (!feed_part(file, *parser, begin, end, findings.failure)) {
            return findings;
        }
        parser->finish(part == last_part);
        const std::int64_t lines_before = put.parts[part].lines_before;
        for (Skipped& each : findings.skipped) {
            each.line += lines_before;
            each.wrong_line += each.wrong_line > 0 ? lines_before : 0;
        }
        skipped[part] = std::move(findings.skipped);
        findings.skipped.clear();
    }
    sink.finish();
    return findings;
}

// Reads a file out of time order a group of parts at a time on the
// threads, the groups in their order. What the parts skipped is told in the
// file's order, each part's once those before it have been read.
void read_in_time_order(InputBytes& file, const InputFile& input, std::size_t file_index, std::int64_t size,
                        const PiecesPutInOrder& put, unsigned threads, const RecordsDestination& taker,
                        Emitter& emitter) {
    const std::size_t groups = put.groups.size();
    std::vector<std::vector<Skipped>> skipped(put.parts.size());
    std::vector<bool> read(put.parts.size(), false);
    std::size_t next_told = 0;
    std::vector<std::optional<PieceRead>> found(groups);
    std::vector<std::pair<OrderKey, HeldTest>> later;
    const unsigned workers = std::min<unsigned>(threads, static_cast<unsigned>(groups));
    OrderedPool pool(groups, workers, workers + 2, [&](std::size_t group) {
        found[group] = read_group(file, input, file_index, size, put, group, taker, skipped);
    });
    for (std::size_t group = 0; group < groups; ++group) {
        PieceRead findings = std::move(*found[pool.next_done()]);
        found[group].reset();
        if (!findings.failure.empty()) {
            emitter.fail(findings.failure);
            return;
        }
        emitter.emit(findings);
        if (!findings.later.empty()) {
            later = std::move(findings.later);
        }
        for (const std::size_t part : put.groups[group].parts) {
            read[part] = true;
        }
        for (; next_told < read.size() && read[next_told]; ++next_told) {
            emitter.tell_skipped(skipped[next_told]);
        }
    }
    if (later.empty()) {
        return;
    }
    PieceRead last;
    for (auto& [key, test] : later) {
        taker.gatherer.take(test.taken(), key.read_order, taker.sources[file_index], last.gathered);
    }
    emitter.emit(last);
}

void read_file(DiskInterface& disk, const InputFile& input, std::size_t file_index, const RecordsDestination& taker,
               const ReadingPlan& plan, Emitter& emitter) {
    InputBytes file(disk, input.name);
    if (file.open_error() != 0) {
        emitter.fail(disk_error_text(file.open_error()));
        return;
    }
    const std::optional<std::int64_t> size = file.size();
    const unsigned threads =
        threads_up_to(plan, input.kind == FileKind::answers ? plan.most_answers_threads : MOST_PIECE_THREADS);
    const std::int64_t piece_size = input.kind == FileKind::answers ? plan.answers_piece_size : plan.piece_size;
    // Pieces of answers that keep only their facts take little room while they wait, and the time a piece takes
    // varies: they may run further ahead than pieces holding rows to be written.
    const unsigned pieces_ahead = input.kind == FileKind::answers ? plan.answers_pieces_ahead : 1;
    // Of a pipe the end is told as it is read.
    const std::int64_t end_begins = size ? review_lines_begin_after(*size) : -1;
    const PiecesPutInOrder* put =
        size && file_index < plan.pieces_put_in_order.size() && plan.pieces_put_in_order[file_index]
            ? &*plan.pieces_put_in_order[file_index]
            : nullptr;
    if (put == nullptr && (!size || threads == 1 || *size < 2 * piece_size)) {
        read_stream(file, input.kind, file_index, end_begins, taker, emitter);
        return;
    }
    emitter.set_kind(input.kind);
    emitter.set_length(*size);
    if (put != nullptr) {
        read_in_time_order(file, input, file_index, *size, *put, threads, taker, emitter);
        return;
    }
    const std::vector<std::int64_t> starts = piece_starts(file, input.kind, *size, piece_size);
    const auto read = [&](std::size_t piece) {
        const bool last = piece + 1 == starts.size();
        const std::int64_t end = last ? *size : starts[piece + 1];
        return read_piece(file, input, file_index, starts[piece], end, last, end_begins, taker);
    };
    // Only a few pieces wait at any time, so that memory stays bounded.
    std::vector<std::optional<PieceRead>> found(starts.size());
    PieceFacts facts(starts.size());
    const unsigned workers = std::min<unsigned>(threads, static_cast<unsigned>(starts.size()));
    {
        OrderedPool pool(starts.size(), workers, workers * pieces_ahead + 2, [&](std::size_t piece) {
            found[piece] = read(piece);
            facts.read(piece, std::exchange(found[piece]->gathered.facts, {}), !found[piece]->failure.empty());
        });
        for (std::size_t piece = 0; piece < starts.size(); ++piece) {
            PieceRead findings = std::move(*found[pool.next_done()]);
            found[piece].reset();
            if (!findings.failure.empty()) {
                emitter.fail(findings.failure);
                break;
            }
            emitter.emit_piece(findings, starts[piece]);
            emitter.end_piece(findings.line_ends);
        }
    }
    PieceRead counted;
    counted.gathered.facts = facts.take();
    if (!counted.gathered.facts.empty()) {
        emitter.emit(counted);
    }
}

}  // namespace

unsigned reading_threads(const ReadingPlan& plan) { return threads_up_to(plan, MOST_THREADS); }

// Reads the files in order through the disk, "-" being standard input; a
// file that cannot be opened or read is reported and the others are read all
// the same. A test or an answer read again from a later file counts once.
ReadingTotals read_records_files(DiskInterface& disk, const std::vector<InputFile>& files, std::FILE* standard_input,
                                 const TestGatherer& gatherer, const ReadingCallbacks& callbacks,
                                 const ReadingPlan& plan) {
    ReadingTotals totals;
    Emitter emitter(files, callbacks, totals, plan.piece_size);
    RecordsSeen seen;
    const std::vector<std::string> sources = sources_of(files);
    // A file is checked for copies only where another may hold records of its kind, so that the records and the
    // answers of a class folder are read as fast as either alone.
    const auto checks_copies = [&](std::size_t index) {
        for (std::size_t other = 0; other < files.size(); ++other) {
            if (other != index && may_hold_alike(files[other], files[index].kind)) {
                return true;
            }
        }
        return false;
    };
    for (std::size_t index = 0; index < files.size(); ++index) {
        const RecordsDestination taker{
            sources, gatherer, plan.counts_repeats_once && checks_copies(index) ? &seen : nullptr, plan.starts_only};
        emitter.start_file(files[index].name, index);
        if (files[index].copy != nullptr || files[index].name == "-") {
            InputBytes stream(files[index].copy != nullptr ? files[index].copy : standard_input);
            read_stream(stream, files[index].kind, index, -1, taker, emitter);
        } else {
            read_file(disk, files[index], index, taker, plan, emitter);
        }
        emitter.end_file(seen, index, reading_threads(plan));
    }
    return totals;
}
