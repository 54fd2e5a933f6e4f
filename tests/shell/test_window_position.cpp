#include "shell/window_position.hpp"

#include <gtest/gtest.h>

namespace hakgeup {
namespace {

struct Case {
  std::vector<ScreenSize> screens;
  int64_t x, y;
};

TEST(CentredPosition, CentresOnThePrimaryScreenWithinItsTopLeftEdge) {
  const std::vector<Case> cases = {
      {{{1920, 1080}}, 325, 140},
      {{{1366, 768}}, 48, 0},  // taller than the screen: the bottom edge lies below it
      {{{1280, 1024}}, 5, 112},
      {{{1271, 801}}, 0, 0},  // the spare half unit is dropped
      {{{1270, 800}}, 0, 0},
      {{{800, 600}}, 0, 0},
      {{{1023, 1023}}, 0, 111},
      {{{2560, 1440}, {1920, 1080}}, 645, 320},  // only the first, primary screen counts
  };
  for (const Case& c : cases) {
    const auto position = centred_position(c.screens);
    ASSERT_TRUE(position.has_value());
    EXPECT_EQ(position->x, c.x) << c.screens.front().width;
    EXPECT_EQ(position->y, c.y) << c.screens.front().height;
  }
}

TEST(CentredPosition, LeavesThePlacementToTheWindowPlatformWithoutScreens) {
  EXPECT_FALSE(centred_position({}).has_value());
}

}  // namespace
}  // namespace hakgeup
