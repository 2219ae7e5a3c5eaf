#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk_interface.h"

// What a file holds, as its first line shows; standard input is told only as it is read.
enum class FileKind { records, answers, by_content };

struct InputFile {
    std::string name;  // "-" for standard input
    FileKind kind;
    // A copy to read in place of a file that can be read only once and is read twice.
    std::FILE* copy = nullptr;
};

// A file as messages and rows name it; standard input as "(standard input)".
std::string shown_file_name(const std::string& name);
std::vector<std::string> sources_of(const std::vector<InputFile>& files);

// The kind of file a text's first line shows; none for any other text.
std::optional<FileKind> class_file_kind(std::string_view first_bytes);
// The same of a regular file that can be read.
std::optional<FileKind> class_file_kind_of(DiskInterface& disk, const std::string& name);

// The kind to read a file as: records where its first bytes show no other.
FileKind kind_of_text(std::string_view first_bytes);

// The files named, each with its kind, and `with_answers` the answers.txt beside each records file.
std::vector<InputFile> input_files(DiskInterface& disk, const std::vector<std::string>& named, bool with_answers);
