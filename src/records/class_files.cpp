#include "records/class_files.h"

namespace {

#ifdef _WIN32
// C:records.txt is records.txt in drive C's folder.
constexpr const char* FOLDER_ENDS = "/\\:";
#else
constexpr const char* FOLDER_ENDS = "/";
#endif

}  // namespace

std::string answers_beside(const std::string& records_path) {
    const std::size_t folder_end = records_path.find_last_of(FOLDER_ENDS);
    return (folder_end == std::string::npos ? std::string() : records_path.substr(0, folder_end + 1)) +
           ANSWERS_FILE_NAME;
}
