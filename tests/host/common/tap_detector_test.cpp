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
    for (const auto& m : c.moves) taps.move(m);
    EXPECT_EQ(taps.release(c.release).has_value(), c.tap) << c.what;
  }
  TapDetector taps;
  EXPECT_FALSE(taps.release({1, 1}).has_value()) << "a release without a press";
}
