#include "report/class_settings.h"

#include <algorithm>

#include "records/class_files.h"
#include "records/printable_text.h"
#include "records/settings_file.h"

namespace {

// The settings files read, in order: the lab's, then each folder's once.
std::vector<std::string> settings_files(const std::string& lab_settings_path, const ReportOptions& options) {
    std::vector<std::string> files{lab_settings_path};
    const std::vector<std::string> named =
        options.files.empty() ? std::vector<std::string>{RECORDS_FILE_NAME} : options.files;
    for (const std::string& file : named) {
        const std::string settings = beside(file, SETTINGS_FILE_NAME);
        // Two files in one folder lead to the same settings path, which is listed once, at its
        // first place.
        if (file != "-" && std::find(files.begin(), files.end(), settings) == files.end()) {
            files.push_back(settings);
        }
    }
    return files;
}

}  // namespace

// Takes what the report shares with the drill from the settings files the
// drill reads, where the command line does not set it: the roster and the
// fluency limit, from the lab's file and then from the quorvil.ini of each
// folder the named files are in, a later file winning. A roster named in a
// folder's file is taken from that folder, as the drill started there takes
// it. False, with the trouble told, for a file that cannot be read or a
// wrong value.
bool take_class_settings(DiskInterface& disk, const std::string& lab_settings_path, ReportOptions& options,
                         std::FILE* errors) {
    // Noted before the loop, which fills roster_path itself: testing the path there would let the
    // first file's roster shut out a later one.
    const bool roster_given = !options.roster_path.empty();
    const std::vector<std::string> files = settings_files(lab_settings_path, options);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const SettingsFile file = read_settings_file(disk, files[i].c_str(), false);
        if (!file.trouble.empty()) {
            std::fprintf(errors, "quorvil-report: %s\n", file.trouble.c_str());
            return false;
        }
        for (const SettingLine& setting : file.settings) {
            if (setting.key == "roster" && !roster_given) {
                options.roster_path = i == 0 ? setting.value : taken_from_folder_of(files[i], setting.value);
            } else if (setting.key == "fluent" && !options.fluent_given) {
                // Looked at only where the limit is not given already, so a wrong value does no
                // harm to a report that sets its own.
                const std::optional<std::int32_t> tenths = fluent_tenths_in(setting.value);
                if (!tenths) {
                    std::fprintf(errors, "quorvil-report: %s: fluent %s, not \"%s\"\n", setting.place.c_str(),
                                 FLUENT_RULE, printable_text(setting.value).c_str());
                    return false;
                }
                options.fluent_tenths = *tenths;
            }
        }
    }
    return true;
}
