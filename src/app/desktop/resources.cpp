// Finding the resource folder from the program's own location.
#include "app/desktop/resources.hpp"

#include <system_error>

#include "app/desktop/program_folder.hpp"

namespace hakgeup {

namespace {

// A filesystem error reading folder/static counts as not present.
bool has_static_folder(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_directory(folder / "static", error);
}

}  // namespace

std::filesystem::path resource_folder() {
  std::error_code error;
  const std::optional<std::filesystem::path> program = program_folder();
  // Checked first, so a build tree with static/ beside the executable wins over any installed
  // copy.
  if (program && has_static_folder(*program)) return *program;
  const std::filesystem::path installed =
      std::filesystem::path(HAKGEUP_INSTALL_PREFIX) / "share/hakgeup";
  if (std::filesystem::is_directory(installed, error)) return installed;
  // Last resort, taken without checking for static/; this overload throws filesystem_error if the
  // working directory cannot be read.
  return std::filesystem::current_path();
}

}  // namespace hakgeup
