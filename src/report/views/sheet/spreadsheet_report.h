#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/class/attention.h"
#include "report/class/diagnosis.h"
#include "report/class/gathering.h"
#include "report/class/student_summary.h"
#include "report/views/sheet/xlsx_book.h"

// The spreadsheet view: sheets of the class, the tests, and of answers where they were read.
class SpreadsheetReport {
public:
    SpreadsheetReport(const std::string& path, bool with_recorded);

    bool opened() const { return book_.opened(); }
    void take(const PieceGathered& gathered);
    // True when the whole file was written; `whole_class` is none where students were chosen.
    bool finish(const StudentBook& students, const StudentDiagnoses& diagnoses, const AttentionList& attention,
                const Diagnosis* whole_class);
    // The sheet given more rows than a sheet holds, or empty.
    const std::string& overflowed() const { return book_.overflowed(); }

private:
    XlsxBook book_;
    std::size_t class_sheet_ = 0;
    std::size_t tests_sheet_ = 0;
    bool with_recorded_;
    std::optional<std::size_t> answers_sheet_;
};
