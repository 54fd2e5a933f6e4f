// The main window on GTK 3: a frameless top-level window holding a WebKit web
// view of the service's page, under a loading cover until the page has painted.
#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <string>

#include "app/desktop/window.hpp"
#include "app/desktop/window_position.hpp"

namespace hakgeup {

class GtkMainWindow : public Window {
 public:
  // Creates the window, not yet shown, on the GTK main thread after gtk_init,
  // with the placement's size as its start size and its smallest. Closing the
  // window (destroy, or the window system's close) ends the GTK event loop.
  explicit GtkMainWindow(const WindowPlacement& placement);
  GtkMainWindow(const GtkMainWindow&) = delete;
  GtkMainWindow& operator=(const GtkMainWindow&) = delete;

  // Shows the window with its loading cover and starts loading `page`; on the
  // GTK main thread. The cover stays until page_shown, or for a short while
  // after a page that never says so has loaded.
  void show(const std::string& page);

  void minimize() override;
  void maximize() override;
  void restore() override;
  void destroy() override;
  Bounds bounds() override;
  void move(int64_t x, int64_t y) override;
  void resize(int64_t w, int64_t h) override;
  WindowSize minimum_size() override { return minimum_; }
  std::optional<std::string> open_dialog(const FileDialog& dialog) override;
  std::optional<std::string> save_dialog(const FileDialog& dialog) override;
  bool confirm_replace(const std::string& path) override;
  void page_shown() override;

 private:
  // The live window on the main thread; throws once it has been closed.
  GtkWindow* live_window() const;
  std::optional<std::string> choose_file(GtkFileChooserAction action, const FileDialog& dialog);

  void drop_cover();
  // Hides the window and ends the GTK event loop, after which the process
  // ends. The web view is left as it is: torn down, it held the end back for
  // seconds under load, waiting on its page.
  void close();

  const WindowSize minimum_;
  GtkWidget* window_;  // null once closed
  GtkWidget* web_view_;
  GtkWidget* cover_;  // null once dropped
};

}  // namespace hakgeup
