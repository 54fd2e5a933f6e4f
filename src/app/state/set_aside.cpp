/*
 * Moves an unusable state file out of the way under a name built from the local time, adding "-2",
 * "-3" and so on until no file or link holds that name, so that a later save cannot write over it.
 */
#include "app/state/set_aside.hpp"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "core/utf8_path.hpp"

namespace hakgeup {

namespace {

std::string local_time_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

std::string set_aside(const std::string& name) {
  const std::string stem = name + ".읽을수없음-" + local_time_stamp();
  std::string aside = stem;
  std::error_code error;
  // symlink_status makes a dangling link count as a taken name; when the status cannot be read,
  // the status is not "exists" and the loop stops.
  for (int copy = 2;
       std::filesystem::exists(std::filesystem::symlink_status(utf8_path(aside), error)); ++copy) {
    aside = stem + "-" + std::to_string(copy);
  }
  std::filesystem::rename(utf8_path(name), utf8_path(aside));
  return aside;
}

}  // namespace hakgeup
