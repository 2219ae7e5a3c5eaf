#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk_interface.h"

// The class's settings files, as both programs read them: lines of
// `key = value`, blanks around either dropped; a line that begins with "#"
// or ";" is a comment.

// One setting, and where it was written: "PATH:LINE".
struct SettingLine {
    std::string key;
    std::string value;
    std::string place;
};

struct SettingsFile {
    bool found = false;  // false for a file that is not there
    std::vector<SettingLine> settings;
    // Why the file is not read, such as "PATH: TROUBLE" or "PATH:LINE: not a
    // setting of the form key = value: TEXT"; empty where it is.
    std::string trouble;
};

// A file that is not there gives no settings, and trouble only where it
// `must_exist`. A file is read as the class's other text files are.
SettingsFile read_settings_file(DiskInterface& disk, const char* path, bool must_exist);

// A whole number from low to high, written with digits alone, blanks around
// it allowed.
std::optional<std::int32_t> whole_number_in(std::string_view text, std::int32_t low, std::int32_t high);

// The fluency limit: seconds to a tenth, such as 3 or 2.5, from 0.1 to
// 3600, in tenths.
std::optional<std::int32_t> fluent_tenths_in(std::string_view text);
constexpr const char* FLUENT_RULE = "must be seconds from 0.1 to 3600, such as 3 or 2.5";
