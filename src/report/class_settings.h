#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/disk_interface.h"
#include "report/report_options.h"

// Takes what the report shares with the drill from the settings files the
// drill reads, where the command line does not set it: the roster and the
// fluency limit, from the lab's file and then from the quorvil.ini of each
// folder the named files are in, a later file winning. A roster named in a
// folder's file is taken from that folder, as the drill started there takes
// it. False, with the trouble told, for a file that cannot be read or a
// wrong value.
bool take_class_settings(DiskInterface& disk, const std::string& lab_settings_path, ReportOptions& options,
                         std::FILE* errors);
