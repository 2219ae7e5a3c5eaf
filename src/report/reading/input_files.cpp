#include "report/reading/input_files.h"

#include <algorithm>
#include <optional>

#include "records/answers_reader.h"
#include "records/block_reader.h"
#include "records/class_files.h"
#include "records/text_encoding.h"
#include "report/reading/input_bytes.h"

namespace {

// Enough for the longest line the drill writes.
constexpr std::size_t FIRST_LINE_SEARCH = 4 * 1024;

FileKind kind_of_file(DiskInterface& disk, const std::string& name) {
    // What a pipe gives is gone once read, so its kind is told as it is read.
    if (disk.names_a_stream(name.c_str())) {
        return FileKind::by_content;
    }
    // One that cannot be read is read as records, which the reading reports.
    return class_file_kind_of(disk, name).value_or(FileKind::records);
}

}  // namespace

// A file as messages and rows name it: as named, and standard input as
// "(standard input)".
std::string shown_file_name(const std::string& name) { return name == "-" ? "(standard input)" : name; }

std::vector<std::string> sources_of(const std::vector<InputFile>& files) {
    std::vector<std::string> sources;
    for (const InputFile& file : files) {
        sources.push_back(shown_file_name(file.name));
    }
    return sources;
}

// The kind of file whose text begins with `first_bytes`, by what its first
// line is: a records block's separator, or an answers line; none for any
// other text.
std::optional<FileKind> class_file_kind(std::string_view first_bytes) {
    const std::string_view text = without_byte_order_mark(first_bytes);
    // Without a newline the whole text is taken, so a first line longer than the 4096 bytes that
    // class_file_kind_of reads is judged by its beginning.
    const std::string_view first_line = without_carriage_return(text.substr(0, text.find('\n')));
    if (find_separator(first_line)) {
        return FileKind::records;
    }
    return has_answer_fields(first_line) ? std::optional<FileKind>(FileKind::answers) : std::nullopt;
}

// The kind to read a file whose text begins with `first_bytes` as: records
// where it shows no other.
FileKind kind_of_text(std::string_view first_bytes) { return class_file_kind(first_bytes).value_or(FileKind::records); }

std::optional<FileKind> class_file_kind_of(DiskInterface& disk, const std::string& name) {
    InputBytes file(disk, name);
    if (file.open_error() != 0 || !file.size()) {
        return std::nullopt;
    }
    std::string first(FIRST_LINE_SEARCH, '\0');
    first.resize(file.read_at(0, first.data(), first.size()).count);
    return class_file_kind(first);
}

// The files named, each with its kind, and with `with_answers` after each
// records file the answers.txt beside it, where there is one that is not
// read already.
std::vector<InputFile> input_files(DiskInterface& disk, const std::vector<std::string>& named, bool with_answers) {
    std::vector<InputFile> files;
    std::vector<FileIdentity> read;
    // The identities of the named files are gathered before the list is built, so an answers file
    // named after its records file keeps its own place and is not added earlier as well.
    for (const std::string& name : named) {
        if (const auto identity = name == "-" ? std::nullopt : disk.identity_of(name.c_str())) {
            read.push_back(*identity);
        }
    }
    for (const std::string& name : named) {
        if (name == "-") {
            files.push_back({name, FileKind::by_content});
            continue;
        }
        const FileKind kind = kind_of_file(disk, name);
        files.push_back({name, kind});
        // A file still by_content gets no answers file, since it is not yet known to hold records.
        if (!with_answers || kind != FileKind::records) {
            continue;
        }
        const std::string beside = answers_beside(name);
        const std::optional<FileIdentity> identity = disk.identity_of(beside.c_str());
        if (identity && std::find(read.begin(), read.end(), *identity) == read.end()) {
            // Two records files with the same answers file beside them add it once, after the
            // first.
            read.push_back(*identity);
            files.push_back({beside, FileKind::answers});
        }
    }
    return files;
}
