// Roster template: a roster workbook for the user to fill in.
#pragma once

#include <optional>
#include <string>

namespace hakgeup {

// Copies the sample roster at `sample_template_path` byte for byte to `dest_path`
// when it is given and exists; otherwise writes a generated roster with three
// sample students. Throws UserError when the copy or the write fails.
void download_template(const std::string& dest_path,
                       const std::optional<std::string>& sample_template_path = std::nullopt);

}  // namespace hakgeup
