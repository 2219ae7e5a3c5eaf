#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/disk_interface.h"
#include "report/report_options.h"

// Takes the roster and the fluency limit from the drill's settings files; false, with the trouble told.
bool take_class_settings(DiskInterface& disk, const std::string& lab_settings_path, ReportOptions& options,
                         std::FILE* errors);
