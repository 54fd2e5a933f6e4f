// The stand-alone dialogs of a Linux desktop: zenity, run with an argument
// list, never through a shell.
#include "app/desktop/standalone_dialogs.hpp"

#include <filesystem>
#include <stdexcept>

#include "app/desktop/file_patterns.hpp"
#include "app/desktop/run_program.hpp"

namespace hakgeup {
namespace {

// zenity ends with status 1 when the user presses Cancel (or No) or closes the dialog.
constexpr int ZENITY_CANCELLED = 1;

std::string filter_argument(const FilterPair& filter) {
  std::string argument = "--file-filter=" + filter.first + " |";
  for (const std::string& pattern : case_blind_patterns(filter.second)) argument += " " + pattern;
  return argument;
}

// zenity opens in the folder of its --filename; a name alone is suggested in
// the folder zenity chooses.
std::string filename_argument(const FileDialog& dialog) {
  if (dialog.folder.empty()) return "--filename=" + dialog.initial_file;
  return "--filename=" + (std::filesystem::path(dialog.folder) / dialog.initial_file).string();
}

// Runs zenity: true when the user answered yes or chose something, false for
// a cancel; throws when zenity cannot run or fails otherwise.
bool run_zenity(const std::vector<std::string>& argv, std::string* output = nullptr) {
  ProgramResult result = run_program(argv);
  if (result.exit_status == ZENITY_CANCELLED) return false;
  if (result.exit_status != 0) {
    throw std::runtime_error("zenity가 상태 " + std::to_string(result.exit_status) +
                             "(으)로 끝났습니다.");
  }
  if (output) *output = std::move(result.output);
  return true;
}

// The path zenity printed, without its final line feed; nullopt when the user
// cancelled.
std::optional<std::string> zenity_path(const std::vector<std::string>& argv) {
  std::string output;
  if (!run_zenity(argv, &output)) return std::nullopt;
  if (output.ends_with('\n')) output.pop_back();
  return output;
}

}  // namespace

std::optional<std::string> standalone_open_dialog(const FileDialog& dialog,
                                                  const std::vector<FilterPair>& file_types) {
  std::vector<std::string> argv{"zenity", "--file-selection", "--title=" + dialog.title};
  if (!dialog.folder.empty()) argv.push_back(filename_argument(dialog));
  for (const FilterPair& filter : file_types) argv.push_back(filter_argument(filter));
  return zenity_path(argv);
}

// The caller asks before a file is replaced, so zenity's own question is left off.
std::optional<std::string> standalone_save_dialog(const FileDialog& dialog,
                                                  const FilterPair& file_type) {
  return zenity_path({"zenity", "--file-selection", "--save", "--title=" + dialog.title,
                      filename_argument(dialog), filter_argument(file_type)});
}

bool standalone_confirm_replace(const FileDialog& dialog, const std::string& question) {
  return run_zenity({"zenity", "--question", "--no-markup", "--title=" + dialog.title,
                     "--text=" + question, "--ok-label=바꾸기", "--cancel-label=취소"});
}

}  // namespace hakgeup
