/*
 * Checks window_placement, which sizes the window to at most 1270 by 800 within the first screen's
 * work area and centres it on that screen. Screens come from the screen helper, and a missing or
 * empty work area means the whole screen.
 */
#include "app/desktop/window_position.hpp"

#include <gtest/gtest.h>

namespace hakgeup {
namespace {

ScreenSize screen(int64_t width, int64_t height, std::optional<ScreenArea> work_area = {}) {
  return {.width = width, .height = height, .work_area = work_area};
}

struct Case {
  const char* what;
  std::vector<ScreenSize> screens;
  int64_t x, y, w, h;
};

TEST(WindowPlacement, CentresOnThePrimaryScreenAndFitsItsWorkArea) {
  // Worked example: 1920x1080 gives x = (1920 - 1270) / 2 = 325 and y = (1080 - 800) / 2 = 140;
  // odd leftovers round down, so 1271x801 gives 0, 0.
  const std::vector<Case> cases = {
      {"full HD", {screen(1920, 1080)}, 325, 140, 1270, 800},
      {"laptop: the height fits the screen", {screen(1366, 768)}, 48, 0, 1270, 768},
      {"square", {screen(1280, 1024)}, 5, 112, 1270, 800},
      {"the spare half unit is dropped", {screen(1271, 801)}, 0, 0, 1270, 800},
      {"exactly the window", {screen(1270, 800)}, 0, 0, 1270, 800},
      {"smaller both ways", {screen(800, 600)}, 0, 0, 800, 600},
      {"narrow", {screen(1023, 1023)}, 0, 111, 1023, 800},
      {"only the first, primary screen counts",
       {screen(2560, 1440), screen(1366, 768)},
       645,
       320,
       1270,
       800},
      {"a task bar that leaves room: centred on the screen",
       {screen(1920, 1080, ScreenArea{0, 0, 1920, 1040})},
       325,
       140,
       1270,
       800},
      {"laptop with a task bar at the bottom",
       {screen(1366, 768, ScreenArea{0, 0, 1366, 728})},
       48,
       0,
       1270,
       728},
      {"laptop with a panel at the top",
       {screen(1366, 768, ScreenArea{0, 27, 1366, 741})},
       48,
       27,
       1270,
       741},
      {"a panel on the left that the centred window would reach under",
       {screen(1300, 900, ScreenArea{64, 0, 1236, 900})},
       64,
       50,
       1236,
       800},
      {"an empty work area counts as the whole screen",
       {screen(1366, 768, ScreenArea{0, 0, 0, 0})},
       48,
       0,
       1270,
       768},
  };
  // In the left-panel case the centred x of 15 lies under the 64-wide panel, so x moves to 64 and
  // the width shrinks to the area's 1236.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowPlacement placement = window_placement(c.screens);
    ASSERT_TRUE(placement.position.has_value());
    EXPECT_EQ(placement.position->x, c.x);
    EXPECT_EQ(placement.position->y, c.y);
    EXPECT_EQ(placement.size.w, c.w);
    EXPECT_EQ(placement.size.h, c.h);
  }
}

// No screen, or one of zero size, yields no position and the default size, leaving placement to
// the window platform.
TEST(WindowPlacement, LeavesThePlaceToTheWindowPlatformWithoutScreens) {
  for (const std::vector<ScreenSize>& screens :
       {std::vector<ScreenSize>{}, std::vector<ScreenSize>{screen(0, 0)}}) {
    const WindowPlacement placement = window_placement(screens);
    EXPECT_FALSE(placement.position.has_value());
    EXPECT_EQ(placement.size.w, WINDOW_WIDTH);
    EXPECT_EQ(placement.size.h, WINDOW_HEIGHT);
  }
}

}  // namespace
}  // namespace hakgeup
