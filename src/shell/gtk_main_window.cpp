#include "shell/gtk_main_window.hpp"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>

#include "app/desktop/file_dialogs.hpp"
#include "app/desktop/file_patterns.hpp"
#include "shell/loading_cover.hpp"
#include "shell/main_thread.hpp"
#include "shell/service_address.hpp"

namespace hakgeup {
namespace {

const FilterPair EXCEL_FILTER{"Excel Files (*.xlsx)", "*.xlsx"};

// The page's background, shown where the page has not painted yet.
constexpr GdkRGBA PAGE_BACKGROUND{
    .red = 0xfb / 255.0, .green = 0xf8 / 255.0, .blue = 0xf4 / 255.0, .alpha = 1};
// How long the cover stays over a page that has loaded but never said that it
// has painted (an error page of the web view, or a page that failed to start).
constexpr guint COVER_FALLBACK_MS = 2000;

int to_gint(int64_t value) {
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    throw std::out_of_range("창의 위치나 크기가 너무 큽니다: " + std::to_string(value));
  }
  return static_cast<int>(value);
}

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};

// The web view goes nowhere but the service's own page, and opens no window.
gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                       WebKitPolicyDecisionType type, gpointer) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      if (is_service_address(uri)) {
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return TRUE;
    default:
      return FALSE;  // responses to the page's own requests: as WebKit decides
  }
}

// The page is painted by the processor rather than through the graphics
// driver: measured on the virtual display the tests use, the page showed about
// a second sooner at start-up under load and moves answered faster, and the
// window does not depend on a driver that may fail it.
GtkWidget* web_view_new() {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  GtkWidget* view = webkit_web_view_new_with_settings(settings);
  g_object_unref(settings);
  return view;
}

// A page that never says that it has painted is shown shortly after it has
// loaded.
void drop_cover_after_load(WebKitWebView*, WebKitLoadEvent event, gpointer window) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  g_timeout_add(
      COVER_FALLBACK_MS,
      +[](gpointer window) {
        static_cast<GtkMainWindow*>(window)->page_shown();
        return G_SOURCE_REMOVE;
      },
      window);
}

}  // namespace

GtkMainWindow::GtkMainWindow(const WindowPlacement& placement)
    : minimum_(placement.size),
      window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)),
      web_view_(web_view_new()),
      cover_(loading_cover_new()) {
  GtkWindow* window = GTK_WINDOW(window_);
  gtk_window_set_title(window, WINDOW_TITLE);
  gtk_window_set_default_size(window, to_gint(minimum_.w), to_gint(minimum_.h));
  GdkGeometry minimum{};
  minimum.min_width = to_gint(minimum_.w);
  minimum.min_height = to_gint(minimum_.h);
  gtk_window_set_geometry_hints(window, nullptr, &minimum, GDK_HINT_MIN_SIZE);
  // No frame and no system title bar: the page draws its own and moves the
  // window through the service. Nothing in the window starts a drag by the
  // window system.
  gtk_window_set_decorated(window, FALSE);
  if (const auto& at = placement.position) gtk_window_move(window, to_gint(at->x), to_gint(at->y));
  // The cover lies over the web view, which renders the page underneath it.
  GtkWidget* layers = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(layers), web_view_);
  gtk_overlay_add_overlay(GTK_OVERLAY(layers), cover_);
  gtk_container_add(GTK_CONTAINER(window_), layers);

  WebKitWebView* view = WEBKIT_WEB_VIEW(web_view_);
  webkit_web_view_set_background_color(view, &PAGE_BACKGROUND);
  g_signal_connect(view, "decide-policy", G_CALLBACK(decide_policy), nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(drop_cover_after_load), this);

  g_signal_connect(window_, "delete-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                     static_cast<GtkMainWindow*>(self)->close();
                     return TRUE;
                   }),
                   this);
}

void GtkMainWindow::close() {
  if (!window_) return;
  gtk_widget_hide(window_);
  window_ = nullptr;
  gtk_main_quit();
}

void GtkMainWindow::show(const std::string& page) {
  gtk_widget_show_all(window_);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(web_view_), page.c_str());
}

void GtkMainWindow::page_shown() {
  run_on_main_thread([this] { drop_cover(); });
}

void GtkMainWindow::drop_cover() {
  if (!window_ || !cover_) return;
  gtk_widget_destroy(cover_);
  cover_ = nullptr;
}

GtkWindow* GtkMainWindow::live_window() const {
  if (!window_) throw std::runtime_error("창이 이미 닫혔습니다");
  return GTK_WINDOW(window_);
}

void GtkMainWindow::minimize() {
  run_on_main_thread([this] { gtk_window_iconify(live_window()); });
}

void GtkMainWindow::maximize() {
  run_on_main_thread([this] { gtk_window_maximize(live_window()); });
}

void GtkMainWindow::restore() {
  run_on_main_thread([this] { gtk_window_unmaximize(live_window()); });
}

void GtkMainWindow::destroy() {
  run_on_main_thread([this] { close(); });
}

Bounds GtkMainWindow::bounds() {
  return run_on_main_thread([this] {
    int x = 0, y = 0, w = 0, h = 0;
    gtk_window_get_position(live_window(), &x, &y);
    gtk_window_get_size(live_window(), &w, &h);
    return Bounds{.x = x, .y = y, .w = w, .h = h};
  });
}

void GtkMainWindow::move(int64_t x, int64_t y) {
  const int gx = to_gint(x), gy = to_gint(y);
  run_on_main_thread([this, gx, gy] { gtk_window_move(live_window(), gx, gy); });
}

void GtkMainWindow::resize(int64_t w, int64_t h) {
  // The window never goes below its minimum size. Asking GTK for less leaves
  // the outcome to a race between GTK's size hints and the window manager, so
  // the request itself is raised to the minimum.
  const int gw = std::max(to_gint(w), to_gint(minimum_.w));
  const int gh = std::max(to_gint(h), to_gint(minimum_.h));
  run_on_main_thread([this, gw, gh] { gtk_window_resize(live_window(), gw, gh); });
}

std::optional<std::string> GtkMainWindow::open_dialog(const FileDialog& dialog) {
  return run_on_main_thread([&] { return choose_file(GTK_FILE_CHOOSER_ACTION_OPEN, dialog); });
}

std::optional<std::string> GtkMainWindow::save_dialog(const FileDialog& dialog) {
  return run_on_main_thread([&] { return choose_file(GTK_FILE_CHOOSER_ACTION_SAVE, dialog); });
}

bool GtkMainWindow::confirm_replace(const std::string& path) {
  return run_on_main_thread([&] {
    GtkWidget* question =
        gtk_message_dialog_new(live_window(), GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                               GTK_BUTTONS_NONE, "%s", replace_question(path).c_str());
    gtk_dialog_add_buttons(GTK_DIALOG(question), "취소", GTK_RESPONSE_CANCEL, "바꾸기",
                           GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(question), GTK_RESPONSE_CANCEL);
    gtk_window_set_title(GTK_WINDOW(question), WINDOW_TITLE);
    const bool replace = gtk_dialog_run(GTK_DIALOG(question)) == GTK_RESPONSE_ACCEPT;
    gtk_widget_destroy(question);
    return replace;
  });
}

// The service asks by itself before a file is replaced, so GTK's own question
// is left off.
std::optional<std::string> GtkMainWindow::choose_file(GtkFileChooserAction action,
                                                      const FileDialog& request) {
  const bool saving = action == GTK_FILE_CHOOSER_ACTION_SAVE;
  std::unique_ptr<GtkFileChooserNative, GObjectUnref> dialog(gtk_file_chooser_native_new(
      request.title.c_str(), live_window(), action, saving ? "저장" : "열기", "취소"));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
  const std::vector<FilterPair> file_types =
      request.file_types.empty() ? std::vector{EXCEL_FILTER} : request.file_types;
  for (const auto& [label, patterns] : file_types) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, label.c_str());
    for (const std::string& pattern : case_blind_patterns(patterns))
      gtk_file_filter_add_pattern(filter, pattern.c_str());
    gtk_file_chooser_add_filter(chooser, filter);
  }
  gtk_file_chooser_set_select_multiple(chooser, FALSE);
  if (!request.folder.empty()) gtk_file_chooser_set_current_folder(chooser, request.folder.c_str());
  if (saving) gtk_file_chooser_set_current_name(chooser, request.initial_file.c_str());

  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog.get())) != GTK_RESPONSE_ACCEPT) {
    return std::nullopt;
  }
  std::unique_ptr<char, decltype(&g_free)> path(gtk_file_chooser_get_filename(chooser), g_free);
  if (!path) throw std::runtime_error("선택한 파일이 이 컴퓨터의 파일이 아닙니다");
  if (*path == '\0') return std::nullopt;
  return std::string(path.get());
}

}  // namespace hakgeup
