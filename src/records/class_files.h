#pragma once

#include <string>

// The files a class keeps in its folder, by the names they have there.

constexpr const char* RECORDS_FILE_NAME = "records.txt";
constexpr const char* ANSWERS_FILE_NAME = "answers.txt";
constexpr const char* SETTINGS_FILE_NAME = "quorvil.ini";

// The file `name` in the folder of the file at `path`.
std::string beside(const std::string& path, const std::string& name);

// Where the answers of a records file go and are looked for: answers.txt in its folder.
std::string answers_beside(const std::string& records_path);

// A path written in the file at `file`, taken from that file's folder where it is relative.
std::string taken_from_folder_of(const std::string& file, const std::string& path);
