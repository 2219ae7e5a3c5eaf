#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_access.h"

// Where a report goes: standard output, or the file -o names, put in place once whole.
class ReportOutput {
public:
    // To standard output where `path` is empty; `its_own_writer` writes a file by its name.
    ReportOutput(const std::string& path, std::FILE* standard_output, bool its_own_writer = false);

    // False, with the trouble told, where the output cannot be opened.
    bool open(std::FILE* errors);

    void write(std::string_view text) const;
    // The name of the file that its own writer is to write.
    const std::string& file_to_write() const { return written_; }

    // Puts the report in its place where it is `whole`; false, with the trouble told, where it could not.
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
