#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk_interface.h"

// The class's settings files, as both programs read them: lines of `key = value`.

// One setting, and where it was written: "PATH:LINE".
struct SettingLine {
    std::string key;
    std::string value;
    std::string place;
};

struct SettingsFile {
    bool found = false;  // false for a file that is not there
    std::vector<SettingLine> settings;
    // Why the file is not read, such as "PATH:LINE: WHAT"; empty where it is.
    std::string trouble;
};

// The settings of a file; none from a file that is not there, trouble only where it `must_exist`.
SettingsFile read_settings_file(DiskInterface& disk, const char* path, bool must_exist);

// A whole number from low to high, written with digits alone.
std::optional<std::int32_t> whole_number_in(std::string_view text, std::int32_t low, std::int32_t high);

// The fluency limit in tenths, written as seconds to a tenth from 0.1 to 3600.
std::optional<std::int32_t> fluent_tenths_in(std::string_view text);
constexpr const char* FLUENT_RULE = "must be seconds from 0.1 to 3600, such as 3 or 2.5";
