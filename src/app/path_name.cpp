/*
 * A separator wins over a drive prefix, so "C:\dir\a.xlsx" gives "a.xlsx"; only without one is a
 * letter and colon stripped, as "a:notes.txt" gives "notes.txt".
 */
#include "app/path_name.hpp"

namespace hakgeup {

std::string last_path_component(std::string_view path) {
  const size_t separator = path.find_last_of("/\\");
  if (separator != std::string_view::npos) return std::string(path.substr(separator + 1));
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  return std::string(drive ? path.substr(2) : path);
}

}  // namespace hakgeup
