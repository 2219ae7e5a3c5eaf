// The spreadsheet view: sheets of the class, of the tests, and where answers
// were read of the answers, the facts and the class's facts. Tests and
// answers are written as they are read; the rest once every file is.

#include "report/views/sheet/spreadsheet_report.h"

#include <filesystem>
#include <unordered_map>

#include "platform/file_names.h"

namespace {

// libxlsxwriter's temporary files go beside the file it writes, a folder
// that can be written, where the system's may not be. It opens files by
// their narrow names.
std::string folder_of(const std::string& path) {
    // A bare file name has no parent, so class.xlsx gives a dot, while reports/class.xlsx gives
    // reports.
    const std::filesystem::path folder = std::filesystem::u8path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.u8string();
}

}  // namespace

SpreadsheetReport::SpreadsheetReport(const std::string& path, bool with_recorded)
    : book_(name_for_narrow_calls(path), name_for_narrow_calls(folder_of(path))), with_recorded_(with_recorded) {
    if (!book_.opened()) {
        return;
    }
    // Added here, though its rows come in finish, so that it stands before the other sheets.
    class_sheet_ = book_.add_sheet("Class", class_sheet_header());
    tests_sheet_ = book_.add_sheet("Tests", tests_sheet_header(with_recorded));
}

void SpreadsheetReport::take(const PieceGathered& gathered) {
    book_.write_rows(tests_sheet_, gathered.test_cells);
    // Sheets follow one another as they are added.
    if (!answers_sheet_ && has_rows(gathered.answer_cells)) {
        answers_sheet_ = book_.add_sheet("Answers", answers_sheet_header(with_recorded_));
    }
    if (answers_sheet_) {
        book_.write_rows(*answers_sheet_, gathered.answer_cells);
    }
}

// True when the whole file was written.
// `whole_class` is none where students were chosen.
bool SpreadsheetReport::finish(const StudentBook& students, const StudentDiagnoses& diagnoses,
                               const AttentionList& attention, const Diagnosis* whole_class) {
    std::unordered_map<const StudentSummary*, const AttentionNeeded*> needing;
    // By reference, as the map keeps the address of the list's own entry. The lookup goes by
    // address too, so by_name and the attention list must point at the same summaries.
    for (const AttentionNeeded& needed : attention.named) {
        needing.emplace(needed.student, &needed);
    }
    for (const StudentSummary* student : by_name(students)) {
        const auto found = needing.find(student);
        book_.write_row(class_sheet_, class_cells(*student, found == needing.end() ? nullptr : found->second));
    }
    // Without an answers sheet no answer rows were taken, and both sheets of facts are left out.
    if (answers_sheet_) {
        const std::size_t facts_sheet = book_.add_sheet("Facts", facts_sheet_header());
        for (std::size_t i = 0; i < diagnoses.size(); ++i) {
            for (const SheetRow& row : facts_cells(diagnoses.diagnose(i))) {
                book_.write_row(facts_sheet, row);
            }
        }
        if (whole_class != nullptr) {
            const std::size_t class_facts_sheet = book_.add_sheet("Class facts", class_facts_sheet_header());
            for (const SheetRow& row : class_facts_cells(*whole_class)) {
                book_.write_row(class_facts_sheet, row);
            }
        }
    }
    return book_.finish();
}
