#include "report/views/sheet/xlsx_check.h"

#include <unzip.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include "report/threads/ordered_pool.h"

namespace {

constexpr std::size_t READ_SIZE = 256 * 1024;
constexpr std::string_view SHEET_PREFIX = "xl/worksheets/sheet";
constexpr std::string_view SHEET_END = "</worksheet>";
// The blank keeps out longer tags such as <rowBreaks. Text in a cell cannot match, as XML has its
// < escaped.
constexpr std::string_view ROW = "<row ";

// A part deflated in pieces, each on its own, is inflated in runs that begin
// where the pieces join, on several threads, so many bytes of it at a time.
constexpr std::size_t RUNS_READ_SIZE = 4 * 1024 * 1024;
constexpr unsigned MOST_RUN_THREADS = 16;
// A part smaller than this is read at once; one with no join in so many
// bytes was not deflated in pieces, and is read at once after all.
constexpr std::uint64_t LEAST_READ_IN_RUNS = 4 * 1024 * 1024;
constexpr std::size_t MOST_RUN = 2 * RUNS_READ_SIZE;
// A piece holds 512 KiB of text; a run that holds far more is no piece, and
// its length would overflow a checksum's join on some systems.
constexpr std::uint64_t MOST_RUN_TEXT = 64 * 1024 * 1024;
// The empty stored block a deflater ends a piece with to end it on a byte.
constexpr std::string_view PIECE_END("\0\0\xff\xff", 4);
constexpr std::size_t INFLATED_SIZE = 64 * 1024;

struct ClosingZip {
    void operator()(unzFile zip) const { unzClose(zip); }
};

// A part read to its end: whether its checksum held, how it ended, and how
// many rows it began.
struct PartRead {
    bool whole = false;
    std::string end;
    std::uint64_t rows = 0;
};

// Of the row mark, the letter it is found by: a sheet begins a tag every
// few bytes, but holds few of these.
constexpr std::size_t ROW_LETTER = 3;

// How many row marks lie whole in the text.
std::uint64_t rows_in(std::string_view text) {
    const std::size_t after = ROW.size() - ROW_LETTER;
    std::uint64_t count = 0;
    for (std::size_t at = ROW_LETTER; at + after <= text.size(); ++at) {
        const void* found = std::memchr(text.data() + at, ROW[ROW_LETTER], text.size() - after + 1 - at);
        if (found == nullptr) {
            break;
        }
        at = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        count += text.compare(at - ROW_LETTER, ROW.size(), ROW) == 0 ? 1 : 0;
    }
    return count;
}

// Text read in stretches joined in order: how many row marks lie whole in
// it, and its first and last bytes, among which lie the marks across a join.
struct JoinedText {
    std::uint64_t size = 0;
    std::uint64_t rows = 0;
    std::string head;
    std::string tail;
};

// Too few bytes to hold a row mark of their own, at each side of a join.
constexpr std::size_t JOIN_SIDE = ROW.size() - 1;
constexpr std::size_t TAIL_SIZE = std::max(JOIN_SIDE, SHEET_END.size());

std::string last_of(std::string_view text, std::size_t count) {
    return std::string(text.substr(text.size() - std::min(text.size(), count)));
}

JoinedText text_of(std::string_view text) {
    JoinedText joined;
    joined.size = text.size();
    joined.rows = rows_in(text);
    joined.head = std::string(text.substr(0, JOIN_SIDE));
    joined.tail = last_of(text, TAIL_SIZE);
    return joined;
}

void append(JoinedText& text, const JoinedText& next) {
    text.rows += next.rows + rows_in(last_of(text.tail, JOIN_SIDE) + next.head);
    text.head = (text.head + next.head).substr(0, JOIN_SIDE);
    text.tail = last_of(text.tail + next.tail, TAIL_SIZE);
    text.size += next.size;
}

// What a part read back holds, as the text read tells, and whether it is whole.
PartRead part_of(const JoinedText& text, bool whole) {
    PartRead part;
    part.whole = whole;
    part.end = last_of(text.tail, SHEET_END.size());
    part.rows = text.rows;
    return part;
}

PartRead read_part(unzFile zip, std::vector<char>& buffer) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
        return PartRead();
    }
    JoinedText text;
    int got = 0;
    while ((got = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
        append(text, text_of(std::string_view(buffer.data(), static_cast<std::size_t>(got))));
    }
    return part_of(text, unzCloseCurrentFile(zip) == UNZ_OK && got == 0);
}

// A run inflated on its own: its text and checksum, whether it ended where
// a piece does, or ended the part.
struct RunRead {
    bool ended_piece = false;
    bool ended_part = false;
    JoinedText text;
    uLong crc = 0;
};

struct EndingInflater {
    void operator()(z_stream* stream) const { inflateEnd(stream); }
};

// With all of a run's bytes taken, a run that ended a piece waits on a byte
// boundary for the next block; one that began inside a piece, or did not end
// where a piece does, does not. Once told, a call that can go no further
// tells it no more.
bool waits_for_a_block(const z_stream& stream) {
    constexpr int WAITING_FOR_A_BLOCK = 128;
    constexpr int BITS_LEFT = 63;
    return (stream.data_type & WAITING_FOR_A_BLOCK) != 0 && (stream.data_type & BITS_LEFT) == 0;
}

RunRead inflate_run(std::string_view deflated) {
    RunRead run;
    run.crc = crc32(0L, Z_NULL, 0);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return run;
    }
    const std::unique_ptr<z_stream, EndingInflater> ending(&stream);
    std::vector<unsigned char> inflated(INFLATED_SIZE);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    stream.avail_in = static_cast<uInt>(deflated.size());
    bool waiting = false;
    int status = Z_OK;
    while (status == Z_OK) {
        const uInt left = stream.avail_in;
        stream.next_out = inflated.data();
        stream.avail_out = static_cast<uInt>(inflated.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
            return run;
        }
        const std::size_t size = inflated.size() - stream.avail_out;
        if (size > 0 || stream.avail_in != left) {
            waiting = waits_for_a_block(stream);
        }
        run.crc = crc32(run.crc, inflated.data(), static_cast<uInt>(size));
        append(run.text, text_of(std::string_view(reinterpret_cast<const char*>(inflated.data()), size)));
        if (run.text.size > MOST_RUN_TEXT) {
            return run;
        }
        if (stream.avail_in == 0 && size < inflated.size()) {
            break;
        }
    }
    run.ended_part = status == Z_STREAM_END && stream.avail_in == 0;
    run.ended_piece = status != Z_STREAM_END && stream.avail_in == 0 && waiting;
    return run;
}

// Where each run of the deflated bytes begins: after each piece's end, the
// last a run cut short where the bytes were not read to the part's end.
std::vector<std::size_t> run_starts(std::string_view deflated) {
    std::vector<std::size_t> starts = {0};
    for (std::size_t at = deflated.find(PIECE_END); at != std::string_view::npos;
         at = deflated.find(PIECE_END, at + 1)) {
        starts.push_back(at + PIECE_END.size());
    }
    return starts;
}

// A part deflated in pieces on their own, read in runs on several threads;
// nothing where it could not be read so, to be read at once after all.
std::optional<PartRead> read_part_in_runs(unzFile zip, const unz_file_info64& info) {
    int method = 0;
    int level = 0;
    if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK) {
        return std::nullopt;
    }
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1U, MOST_RUN_THREADS);
    std::vector<char> deflated(MOST_RUN + RUNS_READ_SIZE);
    std::size_t held = 0;
    JoinedText text;
    uLong crc = crc32(0L, Z_NULL, 0);
    bool ended_part = false;
    bool readable = method == Z_DEFLATED;
    while (readable && !ended_part) {
        const int got = unzReadCurrentFile(zip, deflated.data() + held, static_cast<unsigned>(RUNS_READ_SIZE));
        if (got < 0) {
            readable = false;
            break;
        }
        held += static_cast<std::size_t>(got);
        const bool all_read = got == 0 || static_cast<std::size_t>(got) < RUNS_READ_SIZE;
        const std::string_view bytes(deflated.data(), held);
        std::vector<std::size_t> starts = run_starts(bytes);
        // The run after the last piece's end goes on past what was read.
        const std::size_t runs = all_read ? starts.size() : starts.size() - 1;
        starts.push_back(held);
        std::vector<RunRead> read(runs);
        OrderedPool pool(runs, threads, 2 * static_cast<std::size_t>(threads), [&](std::size_t run) {
            read[run] = inflate_run(bytes.substr(starts[run], starts[run + 1] - starts[run]));
        });
        for (std::size_t run = 0; run < runs && readable; ++run) {
            pool.next_done();
            const bool last = all_read && run + 1 == runs;
            readable = last ? read[run].ended_part : read[run].ended_piece;
            ended_part = last && readable;
            crc = crc32_combine(crc, read[run].crc, static_cast<z_off_t>(read[run].text.size));
            append(text, read[run].text);
        }
        held -= starts[runs];
        std::memmove(deflated.data(), deflated.data() + starts[runs], held);
        readable = readable && (ended_part || held < MOST_RUN) && (ended_part || !all_read);
    }
    unzCloseCurrentFile(zip);
    if (!readable) {
        return std::nullopt;
    }
    return part_of(text, text.size == info.uncompressed_size && crc == info.crc);
}

// The number of a sheet's part, sheet3.xml's 3, or 0 for another part.
std::size_t sheet_number(std::string_view name) {
    if (name.substr(0, SHEET_PREFIX.size()) != SHEET_PREFIX) {
        return 0;
    }
    std::size_t number = 0;
    // For sheet12.xml the number goes 1, then 12, and the dot returns it. Any other character, or
    // a name without a dot, gives 0.
    for (const char c : name.substr(SHEET_PREFIX.size())) {
        if (c < '0' || c > '9') {
            return c == '.' ? number : 0;
        }
        number = number * 10 + static_cast<std::size_t>(c - '0');
    }
    return 0;
}

}  // namespace

// Whether a spreadsheet file was written whole, as it reads back, whatever
// its library made of the writes to its own temporary files: every part must
// read back to its end with its checksum right, and each sheet, in the order
// added, must end as a sheet does and hold the rows written to it.
bool spreadsheet_is_whole(const std::string& path, const std::vector<std::uint32_t>& rows_of_sheets) {
    const std::unique_ptr<void, ClosingZip> zip(unzOpen64(path.c_str()));
    if (!zip || unzGoToFirstFile(zip.get()) != UNZ_OK) {
        return false;
    }
    std::vector<char> buffer(READ_SIZE);
    std::vector<bool> sheets_seen(rows_of_sheets.size(), false);
    int next = UNZ_OK;
    for (; next == UNZ_OK; next = unzGoToNextFile(zip.get())) {
        char name[256];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            return false;
        }
        std::optional<PartRead> in_runs;
        if (info.compressed_size >= LEAST_READ_IN_RUNS) {
            in_runs = read_part_in_runs(zip.get(), info);
        }
        const PartRead part = in_runs ? *in_runs : read_part(zip.get(), buffer);
        if (!part.whole) {
            return false;
        }
        const std::size_t sheet = sheet_number(name);
        if (sheet == 0) {
            continue;
        }
        if (sheet > rows_of_sheets.size() || part.end != SHEET_END || part.rows != rows_of_sheets[sheet - 1]) {
            return false;
        }
        sheets_seen[sheet - 1] = true;
    }
    return next == UNZ_END_OF_LIST_OF_FILE &&
           std::all_of(sheets_seen.begin(), sheets_seen.end(), [](bool seen) { return seen; });
}
