/*
 * Feeds a detector presses, moves and releases and checks whether the release yields a tap. One
 * move far from the press is enough to lose the tap, and so is a release far from it. The next
 * press clears that state.
 */
#include "host/common/tap_detector.h"

#include <gtest/gtest.h>

TEST(TapDetector, APressThatTurnsIntoADragCompletesNoTap) {
  struct Case {
    const char* what;
    std::vector<toolkit::Point> moves;
    toolkit::Point release;
    bool tap;
  };
  const Case cases[] = {
      {"still", {}, {100, 100}, true},
      {"small wobble", {{105, 103}, {110, 108}}, {104, 104}, true},
      {"dragged away", {{150, 100}}, {150, 100}, false},
      {"dragged away and back", {{160, 100}, {100, 101}}, {100, 100}, false},
      {"released far away", {}, {300, 300}, false},
  };
  for (const Case& c : cases) {
    TapDetector taps;
    taps.press({100, 100});
    // (110, 108) is still a wobble, while (160, 100) spoils the press even though the release
    // returns to (100, 100).
    for (const auto& m : c.moves) taps.move(m);
    EXPECT_EQ(taps.release(c.release).has_value(), c.tap) << c.what;
  }
  TapDetector taps;
  EXPECT_FALSE(taps.release({1, 1}).has_value()) << "a release without a press";
}

// The window keeps one detector for the whole run: a drag must not spoil the
// presses after it.
TEST(TapDetector, EachPressStartsAFreshAfterADrag) {
  TapDetector taps;
  taps.press({100, 100});
  taps.move({200, 100});
  EXPECT_FALSE(taps.release({200, 100}).has_value());
  taps.press({300, 300});
  const auto tap = taps.release({301, 300});
  ASSERT_TRUE(tap.has_value()) << "a click after a drag";
  // The tap is placed at the release, not at the press.
  EXPECT_EQ(tap->x, 301);
  EXPECT_EQ(tap->y, 300);
}
