#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Whether a spreadsheet file was written whole: its library does not see a
// write to its own temporary files fail, and would zip up what was left of
// them. Every part must read back to its end with its checksum right, and
// each sheet, in the order added, must end as a sheet does and hold the
// rows written to it.
bool spreadsheet_is_whole(const std::string& path, const std::vector<std::uint32_t>& rows_of_sheets);
