// The folder of the running program's own executable file.
#pragma once

#include <filesystem>
#include <optional>

namespace hakgeup {

// The folder of this program's executable, or nullopt when the operating
// system does not tell it.
std::optional<std::filesystem::path> program_folder();

}  // namespace hakgeup
