#include "app/desktop/file_dialogs.hpp"

#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <system_error>

#include "core/utf8_path.hpp"

namespace hakgeup {
namespace {

namespace fs = std::filesystem;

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

// The save dialog and the question before a replace: the window's own as long
// as the window shows them, the stand-alone ones from the first failure of the
// window's on.
class SaveDialogs {
 public:
  explicit SaveDialogs(Window* main_window) : window_(main_window) {}

  // Throws when the stand-alone dialog fails.
  std::optional<std::string> choose(const FileDialog& dialog) {
    if (window_) {
      try {
        return chosen(window_->save_dialog(dialog));
      } catch (const std::exception& failure) {
        window_failed(failure);
      }
    }
    return chosen(standalone_save_dialog(dialog, EXCEL_FILTER));
  }

  // Throws when the stand-alone question fails.
  bool confirm_replace(const FileDialog& dialog, const std::string& path) {
    if (window_) {
      try {
        return window_->confirm_replace(path);
      } catch (const std::exception& failure) {
        window_failed(failure);
      }
    }
    return standalone_confirm_replace(dialog, replace_question(path));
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
  return fs::exists(utf8_path(path), error);
}

}  // namespace

std::string replace_question(const std::string& path) {
  // Appended piece by piece: GCC 12 takes "'" + a temporary string for an
  // overlapping copy (-Wrestrict).
  std::string question = "'";
  question += utf8_text(utf8_path(path).filename());
  question += "' 파일이 이미 있습니다. 바꿀까요?\n바꾸면 원래 파일의 내용은 사라집니다.";
  return question;
}

std::optional<std::string> _ask_open_file(Window* main_window, const std::string& title,
                                          const std::vector<FilterPair>& file_types,
                                          const std::string& folder) {
  const FileDialog dialog{
      .title = title, .folder = folder, .initial_file = "", .file_types = file_types};
  if (main_window) {
    try {
      return chosen(main_window->open_dialog(dialog));
    } catch (const std::exception& failure) {
      report_failure("[Window Open Dialog Error]", failure);
    }
  }
  try {
    return chosen(standalone_open_dialog(dialog, file_types));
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
      if (utf8_path(*path).extension().empty()) *path += defaultextension;
      if (!file_exists(*path) || dialogs.confirm_replace(dialog, *path)) return path;
      dialog.folder = utf8_text(utf8_path(*path).parent_path());
      dialog.initial_file = utf8_text(utf8_path(*path).filename());
    }
  } catch (const std::exception& failure) {
    report_failure("[Save Dialog Error]", failure);
    return std::nullopt;
  }
}

}  // namespace hakgeup
