/*
 * Runs the main window as a Microsoft Edge app window on Windows: find_edge locates the browser,
 * and show starts it on the service's page with its own profile folder, size and position. Every
 * window action goes through live_window, which finds the started process's top-level window on
 * first use, waiting up to WINDOW_APPEARS, and keeps it under a mutex for the threads that call
 * in. Positions and sizes are turned between units of 96 per inch and the window's pixels. The
 * file dialogs and the replace question use the shared Windows dialog helpers, with the browser's
 * window as their owner.
 */
#include "windows/edge_app_window.hpp"

#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/desktop/common_item_dialog.hpp"
#include "app/desktop/file_dialogs.hpp"
#include "app/desktop/windows_text.hpp"

namespace hakgeup {
namespace {

using namespace std::chrono_literals;

// The first start of the browser on a new profile folder takes a while.
constexpr auto WINDOW_APPEARS = 60s;
// How often live_window looks for the window, and how long each wait in wait_until_closed lasts.
constexpr auto POLL_INTERVAL = 100ms;
// The DPI at which a unit is one pixel; dpi_of also uses it when GetDpiForWindow gives 0.
constexpr UINT DEFAULT_DPI = 96;

// The file types when an open request names none; save_dialog always uses them.
const FilterPair WINDOW_FILTER{"Excel Files (*.xlsx)", "*.xlsx"};

// One argument of a command line, quoted as the C runtime reads it back:
// backslashes double only before a quotation mark or the closing quote.
std::wstring quoted(const std::wstring& argument) {
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quotation mark are doubled and one more escapes the mark: a\"b becomes
    // a\\\"b. Before any other character they stay as they are.
    out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    out += c;
    backslashes = 0;
  }
  out.append(2 * backslashes, L'\\');
  return out + L"\"";
}

// Window positions and sizes travel in units of 96 per inch, as the page and
// the browser count them; the window system counts the screen's pixels.
UINT dpi_of(HWND window) {
  const UINT dpi = ::GetDpiForWindow(window);
  return dpi ? dpi : DEFAULT_DPI;
}

int to_pixels(int64_t units, UINT dpi) {
  // The clamp keeps the value inside int before the cast. MulDiv computes units * dpi / 96 with
  // rounding: at 144 DPI, 1280 units are 1920 pixels.
  return ::MulDiv(static_cast<int>(std::clamp<int64_t>(units, INT_MIN / 4, INT_MAX / 4)),
                  static_cast<int>(dpi), DEFAULT_DPI);
}

int64_t to_units(int pixels, UINT dpi) {
  // The reverse: at 144 DPI, 1920 pixels are 1280 units.
  return ::MulDiv(pixels, DEFAULT_DPI, static_cast<int>(dpi));
}

[[noreturn]] void fail(const std::string& what) {
  // GetLastError is read while the message is built, so this has to follow the failing call
  // directly.
  throw std::runtime_error(what + " (Windows 오류 " + std::to_string(::GetLastError()) + ")");
}

std::optional<std::filesystem::path> registered_edge(HKEY root) {
  wchar_t path[MAX_PATH * 2];
  DWORD size = sizeof path;
  // Reads the default value of the App Paths key. size is in bytes, as RegGetValueW counts it. A
  // missing key, another value type or a longer path gives nothing.
  if (::RegGetValueW(root, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msedge.exe",
                     nullptr, RRF_RT_REG_SZ, nullptr, path, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::filesystem::path(path);
}

std::optional<std::filesystem::path> edge_in(REFKNOWNFOLDERID folder) {
  PWSTR base = nullptr;
  // The folder string is freed with CoTaskMemFree once the path has been built from it.
  if (FAILED(::SHGetKnownFolderPath(folder, 0, nullptr, &base))) return std::nullopt;
  std::filesystem::path path =
      std::filesystem::path(base) / L"Microsoft\\Edge\\Application\\msedge.exe";
  ::CoTaskMemFree(base);
  return path;
}

}  // namespace

std::optional<std::filesystem::path> find_edge() {
  // The first candidate that is an existing regular file wins: the per-user registration, then the
  // machine-wide one, then the usual install folders. A file-system error counts as not found.
  for (const auto& candidate :
       {registered_edge(HKEY_CURRENT_USER), registered_edge(HKEY_LOCAL_MACHINE),
        edge_in(FOLDERID_ProgramFilesX86), edge_in(FOLDERID_ProgramFiles)}) {
    std::error_code error;
    if (candidate && std::filesystem::is_regular_file(*candidate, error)) return candidate;
  }
  return std::nullopt;
}

EdgeAppWindow::EdgeAppWindow(std::filesystem::path browser, std::filesystem::path profile_folder,
                             const WindowPlacement& placement)
    : browser_(std::move(browser)),
      profile_folder_(std::move(profile_folder)),
      placement_(placement) {}

EdgeAppWindow::~EdgeAppWindow() {
  // Both handles come from CreateProcessW in show. Closing them does not end the browser.
  if (process_.hProcess) ::CloseHandle(process_.hProcess);
  if (process_.hThread) ::CloseHandle(process_.hThread);
}

void EdgeAppWindow::show(const std::string& page) {
  // The size and position are passed in units, as the placement gives them. The page address is
  // passed unquoted.
  std::wstring command =
      quoted(browser_.wstring()) + L" --app=" + to_wide(page) + L" --user-data-dir=" +
      quoted(profile_folder_.wstring()) + L" --window-size=" + std::to_wstring(placement_.size.w) +
      L"," + std::to_wstring(placement_.size.h) + L" --no-first-run --no-default-browser-check";
  if (const std::optional<WindowPosition>& position = placement_.position) {
    command +=
        L" --window-position=" + std::to_wstring(position->x) + L"," + std::to_wstring(position->y);
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // CreateProcessW may write into its command line, so it gets the string's own writable buffer.
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process_)) {
    fail("Microsoft Edge를 실행할 수 없습니다");
  }
}

// Takes the first visible top-level window of the started process that has no owner, so the
// browser's own dialogs are passed over. Returning FALSE stops EnumWindows at that window.
HWND EdgeAppWindow::find_window() const {
  struct Search {
    DWORD process_id;
    HWND found = nullptr;
  } search{process_.dwProcessId};
  ::EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& search = *reinterpret_cast<Search*>(data);
        DWORD owner_process = 0;
        ::GetWindowThreadProcessId(window, &owner_process);
        if (owner_process != search.process_id || !::IsWindowVisible(window) ||
            ::GetWindow(window, GW_OWNER)) {
          return TRUE;
        }
        search.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND EdgeAppWindow::live_window() {
  // Request threads may call at the same time; the lock lets one of them search while the others
  // wait for its result.
  const std::lock_guard lock(window_mutex_);
  if (window_) {
    // Once found, the window is never searched for again: a closed window stays an error.
    if (!::IsWindow(window_)) throw std::runtime_error("창이 이미 닫혔습니다");
    return window_;
  }
  const auto deadline = std::chrono::steady_clock::now() + WINDOW_APPEARS;
  // Gives up when show never started a process, when the process has ended, or when the deadline
  // has passed.
  while (!(window_ = find_window())) {
    if (!process_.hProcess || ::WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0 ||
        std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error("Microsoft Edge 창이 열리지 않았습니다");
    }
    std::this_thread::sleep_for(POLL_INTERVAL);
  }
  return window_;
}

void EdgeAppWindow::wait_until_closed() {
  HWND window = nullptr;
  try {
    window = live_window();
  } catch (const std::exception&) {
    // Without a window there is nothing to wait for.
    return;  // the browser ended before its window appeared
  }
  // Ends when the window is gone or the process has ended; each WaitForSingleObject waits up to
  // POLL_INTERVAL, so the loop needs no sleep of its own.
  while (::IsWindow(window) &&
         ::WaitForSingleObject(process_.hProcess, static_cast<DWORD>(POLL_INTERVAL.count())) ==
             WAIT_TIMEOUT) {
  }
}

void EdgeAppWindow::minimize() {
  ::ShowWindow(live_window(), SW_MINIMIZE);
}

void EdgeAppWindow::maximize() {
  ::ShowWindow(live_window(), SW_MAXIMIZE);
}

void EdgeAppWindow::restore() {
  ::ShowWindow(live_window(), SW_RESTORE);
}

void EdgeAppWindow::destroy() {
  // The message is posted rather than sent, so the call returns without waiting for the browser to
  // close.
  if (!::PostMessageW(live_window(), WM_CLOSE, 0, 0)) fail("창을 닫을 수 없습니다");
}

Bounds EdgeAppWindow::bounds() {
  const HWND window = live_window();
  RECT rect{};
  // GetWindowRect gives screen pixels, frame included; they are turned into units below.
  if (!::GetWindowRect(window, &rect)) fail("창의 위치를 읽을 수 없습니다");
  const UINT dpi = dpi_of(window);
  return {.x = to_units(rect.left, dpi),
          .y = to_units(rect.top, dpi),
          .w = to_units(rect.right - rect.left, dpi),
          .h = to_units(rect.bottom - rect.top, dpi)};
}

void EdgeAppWindow::move(int64_t x, int64_t y) {
  const HWND window = live_window();
  const UINT dpi = dpi_of(window);
  if (!::SetWindowPos(window, nullptr, to_pixels(x, dpi), to_pixels(y, dpi), 0, 0,
                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)) {
    fail("창을 옮길 수 없습니다");
  }
}

void EdgeAppWindow::resize(int64_t w, int64_t h) {
  const HWND window = live_window();
  const UINT dpi = dpi_of(window);
  // The browser's window keeps no smallest size of its own.
  const int width = to_pixels(std::max(w, placement_.size.w), dpi);
  const int height = to_pixels(std::max(h, placement_.size.h), dpi);
  if (!::SetWindowPos(window, nullptr, 0, 0, width, height,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE)) {
    fail("창의 크기를 바꿀 수 없습니다");
  }
}

std::optional<std::string> EdgeAppWindow::open_dialog(const FileDialog& dialog) {
  return show_common_item_dialog(
      DialogKind::open, live_window(), dialog,
      dialog.file_types.empty() ? std::vector{WINDOW_FILTER} : dialog.file_types);
}

std::optional<std::string> EdgeAppWindow::save_dialog(const FileDialog& dialog) {
  // The request's own file types are not used here.
  return show_common_item_dialog(DialogKind::save, live_window(), dialog, {WINDOW_FILTER});
}

bool EdgeAppWindow::confirm_replace(const std::string& path) {
  return ask_yes_or_no(live_window(), WINDOW_TITLE, replace_question(path));
}

}  // namespace hakgeup
