#include "shell/screens.hpp"

#include <gtk/gtk.h>

#include <stdexcept>

namespace hakgeup {

namespace {

// The screen's size, and its work area relative to the screen's top left corner.
ScreenSize size_of(GdkMonitor* monitor) {
  GdkRectangle geometry;
  gdk_monitor_get_geometry(monitor, &geometry);
  GdkRectangle work;
  gdk_monitor_get_workarea(monitor, &work);
  return {.width = geometry.width,
          .height = geometry.height,
          .work_area = ScreenArea{.x = work.x - geometry.x,
                                  .y = work.y - geometry.y,
                                  .width = work.width,
                                  .height = work.height}};
}

}  // namespace

std::vector<ScreenSize> list_screens() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) throw std::runtime_error("화면 장치를 찾을 수 없습니다");
  // Without a configured primary screen the first one counts as primary.
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
  std::vector<ScreenSize> screens;
  if (primary) screens.push_back(size_of(primary));
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    if (monitor != primary) screens.push_back(size_of(monitor));
  }
  return screens;
}

}  // namespace hakgeup
