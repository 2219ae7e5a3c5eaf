// Arbitrary bytes as a records file, read in small pieces the quick ways a
// first reading of it allows: in order, in parts put in time order, or
// merged from its runs. Each gives the rows and the warnings that merging
// the whole file by start gives, as the slow way that holds for any order.

#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "report/reading/merged_reading.h"
#include "report/reading/records_reading.h"
#include "report/report_options.h"

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A text is read in about eight pieces, of a record or more.
std::int64_t piece_size_of(std::size_t size) { return 397 + static_cast<std::int64_t>(size / 8); }

struct Reading {
    std::string rows;
    std::vector<std::string> messages;
    std::int64_t tests = 0;
    std::int64_t skipped = 0;
};

struct Read {
    ReadingTotals totals;
    Reading reading;
};

// Reads the file as a report's rows of tests, merged by start where asked.
Read read(const std::string& file, const ReadingPlan& plan, bool merged) {
    ReportOptions options;
    options.format = ReportFormat::csv;
    const TestGatherer gatherer(options);
    Read read;
    ReadingCallbacks callbacks;
    callbacks.take = [&](PieceGathered& gathered) { read.reading.rows += gathered.rows; };
    callbacks.skipped = [&](const std::string&, std::int64_t line, const std::string& what) {
        read.reading.messages.push_back(std::to_string(line) + ": " + what);
    };
    callbacks.failed = [&](const std::string&, const std::string& reason) { read.reading.messages.push_back(reason); };
    callbacks.repeated = [](const std::string&, std::int64_t, bool, const std::string&) {};
    const std::vector<InputFile> inputs = input_files(system_disk(), {file}, false);
    read.totals = merged ? read_merged_by_start(system_disk(), inputs, {false}, nullptr, gatherer, callbacks, plan)
                         : read_records_files(system_disk(), inputs, nullptr, gatherer, callbacks, plan);
    read.reading.tests = read.totals.tests_read;
    read.reading.skipped = read.totals.skipped;
    return read;
}

// A name for the file, each input's removed once it is read.
const std::string& scratch_file() {
    static const std::string name = [] {
        char path[] = "/tmp/fuzz_reading_orders.XXXXXX";
        const int descriptor = mkstemp(path);
        require(descriptor >= 0);
        close(descriptor);
        return std::string(path);
    }();
    return name;
}

// Removes the file once the input is done with.
struct Removed {
    const std::string& file;
    ~Removed() { std::remove(file.c_str()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string& file = scratch_file();
    std::FILE* written = std::fopen(file.c_str(), "wb");
    require(written != nullptr && std::fwrite(data, 1, size, written) == size && std::fclose(written) == 0);
    const Removed removed{file};
    const std::int64_t piece_size = piece_size_of(size);
    ReadingPlan plan{piece_size, 4};
    plan.starts_only = true;
    const ReadingTotals first = read(file, plan, false).totals;
    plan = ReadingPlan{piece_size, 4};
    const Reading merged_whole = read(file, plan, true).reading;
    bool merged = false;
    if (!first.in_start_order[0]) {
        if (first.pieces_put_in_order[0]) {
            plan.pieces_put_in_order = first.pieces_put_in_order;
        } else if (first.runs_in_time_order[0]) {
            plan.runs_in_time_order = first.runs_in_time_order;
            merged = true;
        } else {
            return 0;
        }
    }
    const Reading quick = read(file, plan, merged).reading;
    require(quick.rows == merged_whole.rows);
    require(quick.messages == merged_whole.messages);
    require(quick.tests == merged_whole.tests && quick.skipped == merged_whole.skipped);
    return 0;
}
