// Temporaries of replace_file that an end of the process left behind.
#include <algorithm>
#include <cctype>
#include <system_error>

#include "app/state/atomic_file.hpp"

namespace hakgeup {

namespace {

// Whether `name` is "." + `target` + "." and six letters or digits.
bool is_temporary_of(const std::string& name, const std::string& target) {
  const std::string prefix = "." + target + ".";
  constexpr size_t RANDOM_LETTERS = 6;
  return name.size() == prefix.size() + RANDOM_LETTERS && name.starts_with(prefix) &&
         std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0; });
}

}  // namespace

void remove_leftover_temporaries(const std::filesystem::path& target) {
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  const std::string name = target.filename().string();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!is_temporary_of(entry.path().filename().string(), name)) continue;
    if (entry.is_regular_file(error)) std::filesystem::remove(entry.path(), error);
  }
}

}  // namespace hakgeup
