#pragma once

#include <string>

// The files a class keeps in its folder, by the names they have there.

constexpr const char* RECORDS_FILE_NAME = "records.txt";
constexpr const char* ANSWERS_FILE_NAME = "answers.txt";
constexpr const char* SETTINGS_FILE_NAME = "quorvil.ini";

// Where the answers of a records file go, and are looked for: answers.txt
// in the same folder.
std::string answers_beside(const std::string& records_path);
