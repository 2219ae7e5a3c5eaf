#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk_interface.h"

// What a file holds, as its first line shows; standard input is told only
// as it is read.
enum class FileKind { records, answers, by_content };

struct InputFile {
    std::string name;  // "-" for standard input
    FileKind kind;
    // Where the file can be read only once, as standard input or a pipe, and
    // is read twice: a copy to read in its place.
    std::FILE* copy = nullptr;
};

// A file as messages and rows name it: as named, and standard input as
// "(standard input)".
std::string shown_file_name(const std::string& name);
std::vector<std::string> sources_of(const std::vector<InputFile>& files);

// The kind of file whose text begins with `first_bytes`, by what its first
// line is: a records block's separator, or an answers line; none for any
// other text.
std::optional<FileKind> class_file_kind(std::string_view first_bytes);
// The same of a regular file that can be read.
std::optional<FileKind> class_file_kind_of(DiskInterface& disk, const std::string& name);

// The kind to read a file whose text begins with `first_bytes` as: records
// where it shows no other.
FileKind kind_of_text(std::string_view first_bytes);

// The files named, each with its kind, and with `with_answers` after each
// records file the answers.txt beside it, where there is one that is not
// read already.
std::vector<InputFile> input_files(DiskInterface& disk, const std::vector<std::string>& named, bool with_answers);
