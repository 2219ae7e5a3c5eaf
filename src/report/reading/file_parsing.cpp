#include "report/reading/file_parsing.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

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
    // Without a line number or a detail, that part is left out, down to `what` alone.
    if (wrong_line > 0) {
        text += " at line " + std::to_string(wrong_line);
    }
    if (detail != nullptr) {
        text += std::string(": ") + detail;
    }
    return text;
}

namespace {

// Where to look for the separator that begins a piece.
constexpr std::size_t SEPARATOR_SEARCH = 4 * 1024;

// The name and start of an answers line, which the lines of its test share.
std::string_view test_of_line(std::string_view line) {
    const std::size_t name_end = line.find('\t');
    return line.substr(0, name_end == std::string_view::npos ? name_end : line.find('\t', name_end + 1));
}

// The start of the first line at or after `from` that may begin a piece: a
// separator of records, or the first answer of a test, whose answers are
// read together. It is looked for within a stretch of the file; none where
// there is none.
std::optional<std::int64_t> piece_start_after(InputBytes& file, FileKind kind, std::int64_t from, std::int64_t size) {
    const std::int64_t look_from = from - 1;
    std::vector<char> window(SEPARATOR_SEARCH);
    const DiskRead read = file.read_at(look_from, window.data(), window.size());
    if (read.error != 0) {
        return std::nullopt;
    }
    std::string_view text(window.data(), read.count);
    const std::size_t first_end = text.find('\n');
    if (first_end == std::string_view::npos) {
        return std::nullopt;
    }
    // Of the line before, whole in the stretch, its test.
    std::optional<std::string_view> test_before;
    for (std::size_t start = first_end + 1; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view line = text.substr(start, end - start);
        const bool begins = kind == FileKind::answers ? test_before && test_of_line(line) != *test_before
                                                      : find_separator(without_carriage_return(line)).has_value();
        if (begins) {
            const std::int64_t at = look_from + static_cast<std::int64_t>(start);
            return at < size ? std::optional<std::int64_t>(at) : std::nullopt;
        }
        test_before = test_of_line(line);
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace

// Where the pieces of a file begin: the first at the start, every other at
// a separator of records or a line of answers, so that each piece is read
// as the whole file would be.
std::vector<std::int64_t> piece_starts(InputBytes& file, FileKind kind, std::int64_t size, std::int64_t piece_size,
                                       std::int64_t from) {
    std::vector<std::int64_t> starts{from};
    for (std::int64_t nominal = from + piece_size; nominal < size; nominal += piece_size) {
        if (nominal <= starts.back()) {
            continue;
        }
        if (const auto start = piece_start_after(file, kind, nominal, size)) {
            starts.push_back(*start);
        }
    }
    return starts;
}
