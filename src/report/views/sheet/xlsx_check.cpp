#include "report/views/sheet/xlsx_check.h"

#include <unzip.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

constexpr std::size_t READ_SIZE = 256 * 1024;
constexpr std::string_view SHEET_PREFIX = "xl/worksheets/sheet";
constexpr std::string_view SHEET_END = "</worksheet>";
constexpr std::string_view ROW = "<row ";

struct ClosingZip {
    void operator()(unzFile zip) const { unzClose(zip); }
};

// A part read to its end: whether its checksum held, how it ended, and how
// many rows it began.
struct PartRead {
    bool whole = false;
    std::string end;
    std::uint64_t rows = 0;
};

// Of the row mark, the letter it is found by: a sheet begins a tag every
// few bytes, but holds few of these.
constexpr std::size_t ROW_LETTER = 3;

// How many row marks lie whole in the text.
std::uint64_t rows_in(std::string_view text) {
    const std::size_t after = ROW.size() - ROW_LETTER;
    std::uint64_t count = 0;
    for (std::size_t at = ROW_LETTER; at + after <= text.size(); ++at) {
        const void* found = std::memchr(text.data() + at, ROW[ROW_LETTER], text.size() - after + 1 - at);
        if (found == nullptr) {
            break;
        }
        at = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        count += text.compare(at - ROW_LETTER, ROW.size(), ROW) == 0 ? 1 : 0;
    }
    return count;
}

PartRead read_part(unzFile zip, std::vector<char>& buffer) {
    PartRead part;
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
        return part;
    }
    // The bytes before each piece, too few to hold a row mark of their own:
    // a mark across the two is counted with them.
    std::string before;
    int got = 0;
    while ((got = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
        const std::string_view text(buffer.data(), static_cast<std::size_t>(got));
        part.rows += rows_in(before + std::string(text.substr(0, ROW.size() - 1))) + rows_in(text);
        part.end = (part.end + std::string(text.substr(text.size() - std::min(text.size(), SHEET_END.size()))));
        part.end.erase(0, part.end.size() - std::min(part.end.size(), SHEET_END.size()));
        before = (before + std::string(text.substr(text.size() - std::min(text.size(), ROW.size() - 1))));
        before.erase(0, before.size() - std::min(before.size(), ROW.size() - 1));
    }
    part.whole = unzCloseCurrentFile(zip) == UNZ_OK && got == 0;
    return part;
}

// The number of a sheet's part, sheet3.xml's 3, or 0 for another part.
std::size_t sheet_number(std::string_view name) {
    if (name.substr(0, SHEET_PREFIX.size()) != SHEET_PREFIX) {
        return 0;
    }
    std::size_t number = 0;
    for (const char c : name.substr(SHEET_PREFIX.size())) {
        if (c < '0' || c > '9') {
            return c == '.' ? number : 0;
        }
        number = number * 10 + static_cast<std::size_t>(c - '0');
    }
    return 0;
}

}  // namespace

// Whether a spreadsheet file was written whole: its library does not see a
// write to its own temporary files fail, and would zip up what was left of
// them. Every part must read back to its end with its checksum right, and
// each sheet, in the order added, must end as a sheet does and hold the
// rows written to it.
bool spreadsheet_is_whole(const std::string& path, const std::vector<std::uint32_t>& rows_of_sheets) {
    const std::unique_ptr<void, ClosingZip> zip(unzOpen64(path.c_str()));
    if (!zip || unzGoToFirstFile(zip.get()) != UNZ_OK) {
        return false;
    }
    std::vector<char> buffer(READ_SIZE);
    std::vector<bool> sheets_seen(rows_of_sheets.size(), false);
    int next = UNZ_OK;
    for (; next == UNZ_OK; next = unzGoToNextFile(zip.get())) {
        char name[256];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            return false;
        }
        const PartRead part = read_part(zip.get(), buffer);
        if (!part.whole) {
            return false;
        }
        const std::size_t sheet = sheet_number(name);
        if (sheet == 0) {
            continue;
        }
        if (sheet > rows_of_sheets.size() || part.end != SHEET_END || part.rows != rows_of_sheets[sheet - 1]) {
            return false;
        }
        sheets_seen[sheet - 1] = true;
    }
    return next == UNZ_END_OF_LIST_OF_FILE &&
           std::all_of(sheets_seen.begin(), sheets_seen.end(), [](bool seen) { return seen; });
}
