// Where a report goes: standard output, or the file -o names. A regular
// file, or one not there yet, is written as a new file beside it, which
// takes its place only once the report is whole, so that a report that
// fails leaves the old one as it was; a pipe, a terminal or a device is
// written as the report goes.

#include "report/report_output.h"

#include <cerrno>
#include <cstring>

#include "platform/file_in_place.h"

namespace {

constexpr std::size_t OUTPUT_BUFFER = 64 * 1024;
const std::string STANDARD_OUTPUT = "standard output";

}  // namespace

// To standard output where `path` is empty. A file for `its_own_writer`
// is written by another, the spreadsheet's library, by its name.
ReportOutput::ReportOutput(const std::string& path, std::FILE* standard_output, bool its_own_writer)
    : path_(path), stream_(path.empty() ? standard_output : nullptr), its_own_writer_(its_own_writer) {}

bool ReportOutput::open(std::FILE* errors) {
    if (path_.empty()) {
        return true;
    }
    if (names_a_regular_file_or_none(path_)) {
        const std::optional<std::string> beside = new_file_beside(path_);
        if (!beside) {
            std::fprintf(errors, "quorvil-report: %s: %s\n", path_.c_str(), std::strerror(errno));
            return false;
        }
        written_ = *beside;
    }
    if (its_own_writer_) {
        written_ = written_.empty() ? path_ : written_;
        return true;
    }
    owned_ = open_file(written_.empty() ? path_ : written_, "wb");
    stream_ = owned_.get();
    if (stream_ == nullptr) {
        std::fprintf(errors, "quorvil-report: %s: %s\n", path_.c_str(), std::strerror(errno));
        if (writes_beside()) {
            remove_file(written_);
        }
        return false;
    }
    // The buffer has to be set before anything is written to the stream.
    std::setvbuf(stream_, nullptr, _IOFBF, OUTPUT_BUFFER);
    return true;
}

// A failed write is not noticed here; it sets the stream's error flag, which finish reads.
void ReportOutput::write(std::string_view text) const { std::fwrite(text.data(), 1, text.size(), stream_); }

const std::string& ReportOutput::name() const { return path_.empty() ? STANDARD_OUTPUT : path_; }

// Puts the report in its place where it is `whole`; otherwise, or where
// something was not written, leaves what was there as it was. False,
// with the trouble told, where the report did not reach its place.
bool ReportOutput::finish(bool whole, std::FILE* errors) {
    bool written = true;
    if (stream_ != nullptr) {
        written = std::fflush(stream_) == 0 && !std::ferror(stream_);
        if (owned_) {
            // The close comes first in the condition so that it happens even after a failed flush.
            // Releasing the handle keeps its owner from closing it again.
            written = std::fclose(owned_.release()) == 0 && written;
        }
    }
    // Kept before the calls below can change errno.
    const int error = errno;
    // Text sent straight out cannot be taken back, so `whole` plays no part here.
    if (!writes_beside()) {
        if (!written) {
            std::fprintf(errors, "quorvil-report: %s: %s\n", name().c_str(), std::strerror(error));
        }
        return written;
    }
    if (!written || !whole) {
        remove_file(written_);
        if (!written) {
            std::fprintf(errors, "quorvil-report: %s: %s; the report was not written, and the file is left as it was\n",
                         path_.c_str(), std::strerror(error));
        } else {
            std::fprintf(errors,
                         "quorvil-report: %s: the report was not written, as not every file could be read; the file is "
                         "left as it was\n",
                         path_.c_str());
        }
        return false;
    }
    if (!put_in_place(written_, path_)) {
        std::fprintf(errors, "quorvil-report: %s: %s; it is as it was, and the new report is in %s\n", path_.c_str(),
                     std::strerror(errno), written_.c_str());
        return false;
    }
    return true;
}

void ReportOutput::abandon() {
    // Closed before it is removed, as Windows may refuse to delete an open file. Standard output
    // is left open.
    if (owned_) {
        std::fclose(owned_.release());
    }
    if (writes_beside()) {
        remove_file(written_);
    }
}
