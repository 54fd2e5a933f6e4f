#include "app/state/save_failure.hpp"

#include <filesystem>
#include <system_error>

#include "core/utf8_path.hpp"

namespace hakgeup {

namespace {

// The cause of a failed write in words a teacher can act on.
std::string cause_of(const std::exception& failure) {
  const auto* system = dynamic_cast<const std::system_error*>(&failure);
  if (!system) return "파일을 쓰는 중에 문제가 생겼습니다";
  const std::error_condition cause = system->code().default_error_condition();
  if (cause == std::errc::no_space_on_device || cause == std::errc::file_too_large)
    return "디스크에 남은 공간이 없습니다";
  if (cause == std::errc::read_only_file_system) return "작업 폴더가 읽기 전용입니다";
  if (cause == std::errc::permission_denied || cause == std::errc::operation_not_permitted)
    return "작업 폴더에 쓸 권한이 없습니다";
  if (cause == std::errc::is_a_directory || cause == std::errc::directory_not_empty)
    return "같은 이름의 폴더가 있습니다";
  return "파일을 쓰지 못했습니다 (" + system->code().message() + ")";
}

// The state file `name` in the working folder, in the system's own form.
std::string working_file(const std::string& name) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return utf8_text((error ? std::filesystem::path(".") : folder) / utf8_path(name));
}

}  // namespace

std::string save_failure_message(const std::string& name, const std::exception& failure) {
  return "작업 내용이 저장되지 않았습니다: " + cause_of(failure) + " (" + working_file(name) +
         "). 바뀐 내용은 프로그램을 닫기 전까지만 남아 있습니다. 공간을 비우거나 폴더를 쓸 수 있게 "
         "한 뒤 아무 작업이나 다시 하면 저장됩니다.";
}

}  // namespace hakgeup
