// The main window as the service sees it. The desktop program supplies a GTK
// implementation; the headless program supplies none (no main window).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hakgeup {

inline constexpr const char* WINDOW_TITLE = "학급편성 프로그램";

// The window's size when it opens, and the smallest it may become, where the
// screen holds it; on a smaller screen the window fits the screen instead. The
// page learns the smallest size from GET /api/window/min_size.
inline constexpr int64_t WINDOW_WIDTH = 1270;
inline constexpr int64_t WINDOW_HEIGHT = 800;

struct WindowSize {
  int64_t w = WINDOW_WIDTH, h = WINDOW_HEIGHT;
};

struct Bounds {
  int64_t x = 0, y = 0, w = 0, h = 0;
};

// A label and its file name patterns, separated by ';' ("*.xlsx;*.xls"),
// which every dialog matches without regard to letter case.
using FilterPair = std::pair<std::string, std::string>;

// What a file dialog shows: its title, the folder it opens in (empty: where
// the platform chooses), for a save the suggested file name, and for an open
// the kinds of file it offers (empty: Excel workbooks).
struct FileDialog {
  std::string title;
  std::string folder;
  std::string initial_file;
  std::vector<FilterPair> file_types = {};
};

// Every operation may be called from any thread: the implementation carries it
// out on the thread of the window's event loop and waits for it. Failures throw.
class Window {
 public:
  virtual ~Window() = default;
  virtual void minimize() = 0;
  virtual void maximize() = 0;
  virtual void restore() = 0;
  virtual void destroy() = 0;
  virtual Bounds bounds() = 0;
  virtual void move(int64_t x, int64_t y) = 0;
  virtual void resize(int64_t w, int64_t h) = 0;
  // The smallest size the window takes; a resize to less is raised to it.
  virtual WindowSize minimum_size() { return {}; }
  // The window's own file dialogs, filter "Excel Files (*.xlsx)": the chosen
  // path, or nullopt when the user cancelled. Throw when no dialog could be shown.
  virtual std::optional<std::string> open_dialog(const FileDialog& dialog) = 0;
  virtual std::optional<std::string> save_dialog(const FileDialog& dialog) = 0;
  // Asks whether the file at `path`, which exists, may be replaced: true when
  // the user agrees. Throws when the question could not be shown.
  virtual bool confirm_replace(const std::string& path) = 0;
  // The page has painted its first frame: a window that shows something of
  // its own until then gives way to the page. Nothing else to do by default.
  virtual void page_shown() {}
  // Whether the window system draws the window's title bar, so that the page
  // leaves out its own.
  virtual bool has_system_title_bar() const { return false; }
};

}  // namespace hakgeup
