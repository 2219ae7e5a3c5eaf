#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_access.h"

// Where a report goes: standard output, or the file -o names. A regular
// file, or one not there yet, is written as a new file beside it, which
// takes its place only once the report is whole, so that a report that
// fails leaves the old one as it was; a pipe, a terminal or a device is
// written as the report goes.
class ReportOutput {
public:
    // To standard output where `path` is empty. A file for `its_own_writer`
    // is written by another, the spreadsheet's library, by its name.
    ReportOutput(const std::string& path, std::FILE* standard_output, bool its_own_writer = false);

    // False, with the trouble told, where the output cannot be opened.
    bool open(std::FILE* errors);

    void write(std::string_view text) const;
    // The name of the file that its own writer is to write.
    const std::string& file_to_write() const { return written_; }

    // Puts the report in its place where it is `whole`; otherwise, or where
    // something was not written, leaves what was there as it was. False,
    // with the trouble told, where the report did not reach its place.
    bool finish(bool whole, std::FILE* errors);
    // Leaves what was there as it was, where the trouble was told already.
    void abandon();

private:
    bool writes_beside() const { return !path_.empty() && !written_.empty(); }
    const std::string& name() const;

    std::string path_;
    std::string written_;  // the file beside, or the one written straight
    std::FILE* stream_ = nullptr;
    OpenedFile owned_;
    bool its_own_writer_;
};
