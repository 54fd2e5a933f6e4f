// Workbook packages built part by part, for the cases no producer writes.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace hakgeup::testing {

using Parts = std::vector<std::pair<std::string, std::string>>;  // part name, content

// The bytes of a zip archive holding `parts`, deflated.
std::string zip_bytes(const Parts& parts);

// The parts of a workbook whose sheets are given as (name, worksheet XML); the
// shared strings part is added when `shared_strings` is not empty.
Parts workbook_parts(const std::vector<std::pair<std::string, std::string>>& sheets,
                     const std::string& shared_strings = "");

// A worksheet holding `sheet_data`, the content of its <sheetData> element.
std::string worksheet(const std::string& sheet_data);

// A file in the test's temporary folder holding `bytes`; returns its path.
std::string temp_file(const std::string& name, const std::string& bytes);

}  // namespace hakgeup::testing
