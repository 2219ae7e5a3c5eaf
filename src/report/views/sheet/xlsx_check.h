#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Whether a spreadsheet file was written whole, read back part by part.
bool spreadsheet_is_whole(const std::string& path, const std::vector<std::uint32_t>& rows_of_sheets);
