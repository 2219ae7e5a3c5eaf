#include "records/class_files.h"

namespace {

#ifdef _WIN32
// C:records.txt is records.txt in drive C's folder.
constexpr const char* FOLDER_ENDS = "/\\:";
#else
constexpr const char* FOLDER_ENDS = "/";
#endif

}  // namespace

std::string beside(const std::string& path, const std::string& name) {
    const std::size_t folder_end = path.find_last_of(FOLDER_ENDS);
    return (folder_end == std::string::npos ? std::string() : path.substr(0, folder_end + 1)) + name;
}

// Where the answers of a records file go, and are looked for: answers.txt
// in the same folder.
std::string answers_beside(const std::string& records_path) { return beside(records_path, ANSWERS_FILE_NAME); }

// A path written in the file at `file`, taken from that file's folder where
// it is relative.
std::string taken_from_folder_of(const std::string& file, const std::string& path) {
#ifdef _WIN32
    // A colon in second place counts as absolute, so C:notes.txt is returned as it stands.
    const bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':'));
#else
    const bool absolute = !path.empty() && path[0] == '/';
#endif
    return absolute ? path : beside(file, path);
}
