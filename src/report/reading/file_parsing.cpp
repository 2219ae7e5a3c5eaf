#include "report/reading/file_parsing.h"

#include <cerrno>
#include <cstring>

#include "records/text_encoding.h"

std::unique_ptr<TextParser> parser_for(FileKind kind, RecordsSink& records, AnswersSink& answers,
                                       std::int64_t first_offset, StartsSink* starts_only) {
    if (kind == FileKind::answers) {
        return std::make_unique<AnswersParser>(answers, first_offset, nullptr, starts_only);
    }
    return std::make_unique<RecordsParser>(records, first_offset, starts_only);
}

// Why a file whose first bytes these are is not read, as UTF-16 is not;
// null for one that is read.
const char* refused_text(std::string_view first_bytes) {
    return saved_as_utf16(first_bytes) ? SAVED_AS_UTF16 : nullptr;
}

// What a warning says was skipped: "incomplete block at line 7: malformed
// score", with `wrong_line` counted in the file, where it is not 0.
std::string skipped_text(const char* what, std::int64_t wrong_line, const char* detail) {
    std::string text = what;
    if (wrong_line > 0) {
        text += " at line " + std::to_string(wrong_line);
    }
    if (detail != nullptr) {
        text += std::string(": ") + detail;
    }
    return text;
}
