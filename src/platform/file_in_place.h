#pragma once

#include <optional>
#include <string>

// A file written whole beside the one it replaces, then put in its place in
// one step, so that nobody finds it half written and a writer that fails
// leaves the old file as it was. Names are UTF-8.

// A new empty file in the folder of the one `path` names (of its target,
// for a link), named after it; none, with errno set, where none can be made.
std::optional<std::string> new_file_beside(const std::string& path);

// Puts `written` in the place of the file `path` names (of its target, for
// a link), which keeps the permissions it had; false, with errno set and
// both files left, where the system refuses, as Windows does while another
// program has the old file open.
bool put_in_place(const std::string& written, const std::string& path);

bool remove_file(const std::string& path);

// Whether `path` names a regular file or nothing yet: what can be replaced.
bool names_a_regular_file_or_none(const std::string& path);
