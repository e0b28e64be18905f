/*
 * Checks that scaleToDpi multiplies origin and size by dpi / 96 and truncates: at 120, 10 gives
 * 12.5 and becomes 12.
 */
#include "host/win32/window_bounds.h"

#include <gtest/gtest.h>

TEST(WindowBounds, OriginAndSizeFollowTheMonitorsDpi) {
  const struct {
    unsigned dpi;
    WindowBounds bounds;
  } cases[] = {
      {96, {{10, 10}, {1280, 720}}},   {120, {{12, 12}, {1600, 900}}},
      {144, {{15, 15}, {1920, 1080}}}, {168, {{17, 17}, {2240, 1260}}},  // 17.5 is cut, not rounded
      {192, {{20, 20}, {2560, 1440}}},
  };
  for (const auto& c : cases) EXPECT_EQ(scaleToDpi({10, 10}, {1280, 720}, c.dpi), c.bounds) << c.dpi;
}
