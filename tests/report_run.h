#pragma once

// Runs the report in-process on a command line, with its streams captured
// and its clock held still.

#include <string>
#include <vector>

#include "dialogue.h"
#include "report/report.h"
#include "temporary_stream.h"

// The lab's settings file, as the tests place it: in the scratch folder.
constexpr const char* LAB_SETTINGS = "lab.ini";

struct ReportRun {
    int status;
    std::string output;
    std::string errors;
};

inline ReportRun run_report_with(std::vector<std::string> arguments, const std::string& input = "",
                                 bool output_shows_utf8 = false, std::size_t output_columns = 0,
                                 DiskInterface& disk = system_disk()) {
    arguments.insert(arguments.begin(), "quorvil-report");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    const TemporaryStream in(input);
    const TemporaryStream out;
    const TemporaryStream errors;
    const int status = run_report(
        static_cast<int>(argv.size()), argv.data(),
        {in.get(), out.get(), errors.get(), output_shows_utf8, output_columns}, [] { return NOW; }, disk, LAB_SETTINGS);
    return {status, out.contents(), errors.contents()};
}
