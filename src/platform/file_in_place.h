#pragma once

#include <optional>
#include <string>

// A file written whole beside the one it replaces, then put in its place in one step.

// A new empty file in the folder of the one `path` names; none, with errno set, where it cannot be made.
std::optional<std::string> new_file_beside(const std::string& path);

// Puts `written` in the place of the file `path` names; false, with errno set, where it cannot.
bool put_in_place(const std::string& written, const std::string& path);

bool remove_file(const std::string& path);

// Whether `path` names a regular file or nothing yet: what can be replaced.
bool names_a_regular_file_or_none(const std::string& path);
