// Files of the static folder: finding them without leaving the folder, and
// their content types.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hakgeup {

// The regular file that `relative` names inside `folder`, or nullopt when there
// is none or the name leads outside the folder (also through a link).
std::optional<std::filesystem::path> find_static_file(const std::filesystem::path& folder,
                                                      std::string_view relative);

// The content type of a file by its extension.
std::string content_type_for(const std::filesystem::path& file);

}  // namespace hakgeup
