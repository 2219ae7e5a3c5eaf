/*
 * Turns the file names given to the report into the list of files to read, each with its kind. A
 * regular file's kind is told from its first line, while a stream's is left until it is read. On
 * request, the answers file in the folder of a records file is added right after it. File
 * identities, not names, decide whether that answers file is already in the list.
 */
#include "report/input_files.h"

#include <algorithm>
#include <optional>

#include "platform/file_access.h"
#include "records/answers_reader.h"
#include "records/block_reader.h"

namespace {

constexpr const char* ANSWERS_FILE_NAME = "answers.txt";
// Enough for the longest line the drill writes.
constexpr std::size_t FIRST_LINE_SEARCH = 4 * 1024;

#ifdef _WIN32
constexpr std::string_view FOLDER_ENDS = "/\\:";
#else
constexpr std::string_view FOLDER_ENDS = "/";
#endif

FileKind kind_of_file(const std::string& name) {
    // What a pipe gives is gone once read, so its kind is told as it is read.
    if (names_a_stream(name)) {
        return FileKind::by_content;
    }
    const OpenedFile file = open_file(name, "rb");
    if (!file) {
        return FileKind::records;  // which reading then reports
    }
    std::string first(FIRST_LINE_SEARCH, '\0');
    // Cut to what was read, so that a file shorter than the buffer leaves no zero bytes in its
    // first line.
    first.resize(std::fread(first.data(), 1, first.size(), file.get()));
    return kind_of_text(first);
}

std::string answers_beside(const std::string& records) {
    const std::size_t folder_end = records.find_last_of(FOLDER_ENDS);
    // The separator is kept: "data/records.txt" gives "data/answers.txt", and a bare "records.txt"
    // gives "answers.txt". On Windows the colon counts too, so "C:records.txt" gives
    // "C:answers.txt".
    return (folder_end == std::string::npos ? std::string() : records.substr(0, folder_end + 1)) + ANSWERS_FILE_NAME;
}

}  // namespace

std::string shown_file_name(const std::string& name) { return name == "-" ? "(standard input)" : name; }

std::vector<std::string> sources_of(const std::vector<InputFile>& files) {
    std::vector<std::string> sources;
    for (const InputFile& file : files) {
        sources.push_back(shown_file_name(file.name));
    }
    return sources;
}

FileKind kind_of_text(std::string_view first_bytes) {
    // Without a newline, find gives npos and the whole text is taken as the line.
    const std::string_view first_line = first_bytes.substr(0, first_bytes.find('\n'));
    const bool answers = has_answer_fields(without_carriage_return(first_line)) && !find_separator(first_line);
    return answers ? FileKind::answers : FileKind::records;
}

std::vector<InputFile> input_files(const std::vector<std::string>& named, bool with_answers) {
    std::vector<InputFile> files;
    std::vector<FileIdentity> read;
    // All named files are identified before any is added, so an answers file named after its
    // records file is not also added beside it.
    for (const std::string& name : named) {
        if (const auto identity = name == "-" ? std::nullopt : identity_of(name)) {
            read.push_back(*identity);
        }
    }
    for (const std::string& name : named) {
        if (name == "-") {
            files.push_back({name, FileKind::by_content});
            continue;
        }
        const FileKind kind = kind_of_file(name);
        files.push_back({name, kind});
        if (!with_answers || kind != FileKind::records) {
            continue;
        }
        const std::string beside = answers_beside(name);
        const std::optional<FileIdentity> identity = identity_of(beside);
        if (identity && std::find(read.begin(), read.end(), *identity) == read.end()) {
            // Two records files in one folder thus bring in their shared answers file once.
            read.push_back(*identity);
            files.push_back({beside, FileKind::answers});
        }
    }
    return files;
}
