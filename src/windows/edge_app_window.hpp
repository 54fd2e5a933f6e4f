// The main window on Windows: the installed Edge browser in app mode on the
// service's page, with a profile folder of its own. Edge draws the window's
// title bar; the page learns so from the service and hides its own. Every
// operation acts on Edge's window through its handle, from any thread.
#pragma once

#include <windows.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "app/desktop/window.hpp"
#include "app/desktop/window_position.hpp"

namespace hakgeup {

class EdgeAppWindow : public Window {
 public:
  EdgeAppWindow(std::filesystem::path browser, std::filesystem::path profile_folder,
                const WindowPlacement& placement);
  ~EdgeAppWindow() override;
  EdgeAppWindow(const EdgeAppWindow&) = delete;
  EdgeAppWindow& operator=(const EdgeAppWindow&) = delete;

  // Starts the browser on `page`. Throws when it cannot be started.
  void show(const std::string& page);
  // Returns when the window has closed or the browser has ended.
  void wait_until_closed();

  void minimize() override;
  void maximize() override;
  void restore() override;
  void destroy() override;
  Bounds bounds() override;
  void move(int64_t x, int64_t y) override;
  void resize(int64_t w, int64_t h) override;
  WindowSize minimum_size() override { return placement_.size; }
  std::optional<std::string> open_dialog(const FileDialog& dialog) override;
  std::optional<std::string> save_dialog(const FileDialog& dialog) override;
  bool confirm_replace(const std::string& path) override;
  bool has_system_title_bar() const override { return true; }

 private:
  // The browser's window, once it has appeared; throws when it has closed or
  // does not appear in time.
  HWND live_window();
  // The visible top-level window of the browser's process, or nullptr.
  HWND find_window() const;

  std::filesystem::path browser_;
  std::filesystem::path profile_folder_;
  WindowPlacement placement_;
  PROCESS_INFORMATION process_{};
  std::mutex window_mutex_;
  HWND window_ = nullptr;
};

// The path of the installed Edge browser, or nullopt when there is none.
std::optional<std::filesystem::path> find_edge();

}  // namespace hakgeup
