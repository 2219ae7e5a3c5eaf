#include "report/output_guard.h"

#include "platform/file_access.h"
#include "platform/file_in_place.h"
#include "records/class_files.h"

namespace {

const char* kind_text(FileKind kind) { return kind == FileKind::answers ? "an answers file" : "a records file"; }

}  // namespace

// What -o must never write over: a file the report reads, the roster among
// them, the answers beside a records file it reads, and any file that holds
// records or answers, by what it holds; a report written before may be.
// What it would write over, such as "the roster it reads", or none.
std::optional<std::string> class_file_under(DiskInterface& disk, const std::string& output_path,
                                            const std::vector<InputFile>& inputs, const std::string& roster_path,
                                            std::FILE* standard_input) {
    const std::optional<FileIdentity> output = disk.identity_of(output_path.c_str());
    if (!output) {
        // No identity means nothing there to compare with. Past this point `output` holds a value,
        // so an input without an identity never equals it.
        return std::nullopt;
    }
    for (const InputFile& file : inputs) {
        const std::optional<FileIdentity> input =
            file.name == "-" ? identity_of(standard_input) : disk.identity_of(file.name.c_str());
        if (input == output) {
            return std::string(kind_text(file.kind)) + " it reads";
        }
    }
    for (const InputFile& file : inputs) {
        // This holds even when those answers are not among the inputs.
        if (file.kind == FileKind::records && disk.identity_of(answers_beside(file.name).c_str()) == output) {
            return "the answers beside " + file.name;
        }
    }
    if (!roster_path.empty() && disk.identity_of(roster_path.c_str()) == output) {
        return std::string("the roster it reads");
    }
    // A pipe or a device may be gone once read.
    if (!names_a_regular_file_or_none(output_path)) {
        return std::nullopt;
    }
    if (const std::optional<FileKind> kind = class_file_kind_of(disk, output_path)) {
        return std::string(kind_text(*kind));
    }
    return std::nullopt;
}
