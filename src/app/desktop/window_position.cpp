/*
 * Works out where and how large the main window opens from the first screen. The usable area is
 * the work area when both its sides are positive, else the whole screen. The size is capped to
 * that area, and each axis is centred on the whole screen and then clamped into the area.
 */
#include "app/desktop/window_position.hpp"

#include <algorithm>

namespace hakgeup {

namespace {

ScreenArea usable_area(const ScreenSize& screen) {
  const ScreenArea whole{.x = 0, .y = 0, .width = screen.width, .height = screen.height};
  const std::optional<ScreenArea>& work = screen.work_area;
  return work && work->width > 0 && work->height > 0 ? *work : whole;
}

// The centred place on a screen of `screen_length` for a window of `length`,
// then moved into [area_start, area_start + area_length - length].
int64_t fitted_start(int64_t screen_length, int64_t length, int64_t area_start,
                     int64_t area_length) {
  const int64_t centred = std::max<int64_t>((screen_length - length) / 2, 0);
  // Example: (1920 - 1270) / 2 = 325; with a panel leaving x from 100 to 1920 the range is [100,
  // 650], so 325 stays. Because the caller never makes length larger than area_length, the range
  // is never empty.
  return std::clamp(centred, area_start, area_start + area_length - length);
}

}  // namespace

WindowPlacement window_placement(const std::vector<ScreenSize>& screens) {
  if (screens.empty()) return {};
  const ScreenSize& primary = screens.front();
  const ScreenArea area = usable_area(primary);
  if (area.width <= 0 || area.height <= 0) return {};
  const WindowSize size{.w = std::min(WINDOW_WIDTH, area.width),
                        .h = std::min(WINDOW_HEIGHT, area.height)};
  return {
      .position = WindowPosition{.x = fitted_start(primary.width, size.w, area.x, area.width),
                                 .y = fitted_start(primary.height, size.h, area.y, area.height)},
      .size = size};
}

}  // namespace hakgeup
