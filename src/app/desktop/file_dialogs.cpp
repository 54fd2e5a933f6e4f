#include "app/desktop/file_dialogs.hpp"

#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <system_error>

#include "app/desktop/run_program.hpp"

namespace hakgeup {
namespace {

namespace fs = std::filesystem;

// zenity ends with status 1 when the user presses Cancel (or No) or closes the dialog.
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

// zenity opens in the folder of its --filename; a name alone is suggested in
// the folder zenity chooses.
std::string filename_argument(const FileDialog& dialog) {
  if (dialog.folder.empty()) return "--filename=" + dialog.initial_file;
  return "--filename=" + (fs::path(dialog.folder) / dialog.initial_file).string();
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
// cancelled or chose nothing.
std::optional<std::string> zenity_path(const std::vector<std::string>& argv) {
  std::string output;
  if (!run_zenity(argv, &output)) return std::nullopt;
  if (output.ends_with('\n')) output.pop_back();
  return chosen(std::move(output));
}

std::optional<std::string> zenity_open(const FileDialog& dialog,
                                       const std::vector<FilterPair>& file_types) {
  std::vector<std::string> argv{"zenity", "--file-selection", "--title=" + dialog.title};
  if (!dialog.folder.empty()) argv.push_back(filename_argument(dialog));
  for (const FilterPair& filter : file_types) argv.push_back(filter_argument(filter));
  return zenity_path(argv);
}

// The save asks by itself before a file is replaced (see _ask_save_file), so
// zenity's own question is left off.
std::optional<std::string> zenity_save(const FileDialog& dialog) {
  return zenity_path({"zenity", "--file-selection", "--save", "--title=" + dialog.title,
                      filename_argument(dialog), filter_argument(EXCEL_FILTER)});
}

bool zenity_confirm_replace(const FileDialog& dialog, const std::string& path) {
  return run_zenity({"zenity", "--question", "--no-markup", "--title=" + dialog.title,
                     "--text=" + replace_question(path), "--ok-label=바꾸기",
                     "--cancel-label=취소"});
}

// The save dialog and the question before a replace: the window's own as long
// as the window shows them, zenity from the first failure of the window's on.
class SaveDialogs {
 public:
  explicit SaveDialogs(Window* main_window) : window_(main_window) {}

  // Throws when zenity fails.
  std::optional<std::string> choose(const FileDialog& dialog) {
    if (window_) {
      try {
        return chosen(window_->save_dialog(dialog));
      } catch (const std::exception& failure) {
        window_failed(failure);
      }
    }
    return zenity_save(dialog);
  }

  // Throws when zenity fails.
  bool confirm_replace(const FileDialog& dialog, const std::string& path) {
    if (window_) {
      try {
        return window_->confirm_replace(path);
      } catch (const std::exception& failure) {
        window_failed(failure);
      }
    }
    return zenity_confirm_replace(dialog, path);
  }

 private:
  void window_failed(const std::exception& failure) {
    report_failure("[Window Save Dialog Error]", failure);
    window_ = nullptr;
  }

  Window* window_;
};

bool file_exists(const std::string& path) {
  std::error_code error;
  return fs::exists(path, error);
}

}  // namespace

std::string replace_question(const std::string& path) {
  return "'" + fs::path(path).filename().string() +
         "' 파일이 이미 있습니다. 바꿀까요?\n바꾸면 원래 파일의 내용은 사라집니다.";
}

std::optional<std::string> _ask_open_file(Window* main_window, const std::string& title,
                                          const std::vector<FilterPair>& file_types,
                                          const std::string& folder) {
  const FileDialog dialog{.title = title, .folder = folder, .initial_file = ""};
  if (main_window) {
    try {
      return chosen(main_window->open_dialog(dialog));
    } catch (const std::exception& failure) {
      report_failure("[Window Open Dialog Error]", failure);
    }
  }
  try {
    return zenity_open(dialog, file_types);
  } catch (const std::exception& failure) {
    report_failure("[Open Dialog Error]", failure);
    return std::nullopt;
  }
}

std::optional<std::string> _ask_save_file(Window* main_window, const std::string& title,
                                          const std::string& initial_file,
                                          const std::string& defaultextension,
                                          const std::string& folder) {
  SaveDialogs dialogs(main_window);
  FileDialog dialog{.title = title, .folder = folder, .initial_file = initial_file};
  try {
    for (;;) {
      std::optional<std::string> path = dialogs.choose(dialog);
      if (!path) return std::nullopt;
      if (fs::path(*path).extension().empty()) *path += defaultextension;
      if (!file_exists(*path) || dialogs.confirm_replace(dialog, *path)) return path;
      dialog.folder = fs::path(*path).parent_path().string();
      dialog.initial_file = fs::path(*path).filename().string();
    }
  } catch (const std::exception& failure) {
    report_failure("[Save Dialog Error]", failure);
    return std::nullopt;
  }
}

}  // namespace hakgeup
