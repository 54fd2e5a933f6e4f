#include "app/desktop/file_dialogs.hpp"

#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "app/desktop/run_program.hpp"

namespace hakgeup {
namespace {

// zenity ends with status 1 when the user presses Cancel or closes the dialog.
constexpr int ZENITY_CANCELLED = 1;
const FilterPair EXCEL_FILTER{"Excel Files", "*.xlsx"};

// A dialog's answer: an empty path means that nothing was chosen.
std::optional<std::string> chosen(std::optional<std::string> path) {
  if (path && path->empty()) return std::nullopt;
  return path;
}

// One diagnostic line on standard output, written at once.
void report_failure(const char* tag, const std::exception& failure) {
  std::cout << tag << ' ' << failure.what() << std::endl;
}

std::string filter_argument(const FilterPair& filter) {
  return "--file-filter=" + filter.first + " | " + filter.second;
}

// The path zenity printed, without its final line feed; nullopt when the user
// cancelled or chose nothing. Throws when zenity cannot run or fails otherwise.
std::optional<std::string> run_zenity(const std::vector<std::string>& argv) {
  ProgramResult result = run_program(argv);
  if (result.exit_status == ZENITY_CANCELLED) return std::nullopt;
  if (result.exit_status != 0) {
    throw std::runtime_error("zenity가 상태 " + std::to_string(result.exit_status) +
                             "(으)로 끝났습니다.");
  }
  if (result.output.ends_with('\n')) result.output.pop_back();
  return chosen(std::move(result.output));
}

}  // namespace

std::optional<std::string> _ask_open_file(Window* main_window, const std::string& title,
                                          const std::vector<FilterPair>& file_types) {
  if (main_window) {
    try {
      return chosen(main_window->open_dialog());
    } catch (const std::exception& failure) {
      report_failure("[Window Open Dialog Error]", failure);
    }
  }
  try {
    std::vector<std::string> argv{"zenity", "--file-selection", "--title=" + title};
    for (const FilterPair& filter : file_types) argv.push_back(filter_argument(filter));
    return run_zenity(argv);
  } catch (const std::exception& failure) {
    report_failure("[Open Dialog Error]", failure);
    return std::nullopt;
  }
}

std::optional<std::string> _ask_save_file(Window* main_window, const std::string& title,
                                          const std::string& initial_file,
                                          const std::string& defaultextension) {
  if (main_window) {
    try {
      return chosen(main_window->save_dialog(initial_file));
    } catch (const std::exception& failure) {
      report_failure("[Window Save Dialog Error]", failure);
    }
  }
  try {
    std::optional<std::string> path =
        run_zenity({"zenity", "--file-selection", "--save", "--title=" + title,
                    "--filename=" + initial_file, filter_argument(EXCEL_FILTER)});
    if (path && std::filesystem::path(*path).extension().empty()) *path += defaultextension;
    return path;
  } catch (const std::exception& failure) {
    report_failure("[Save Dialog Error]", failure);
    return std::nullopt;
  }
}

}  // namespace hakgeup
