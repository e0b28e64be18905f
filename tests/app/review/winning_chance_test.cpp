// The winning chance's curve: a mate and +9 look alike, +0.3 looks small,
// and it is the same from both sides.
#include "app/review/winning_chance.h"

#include <gtest/gtest.h>

namespace {

using review::WinningChance;

TEST(WinningChance, FlattensLargeScoresAndKeepsSmallOnesSmall) {
  EXPECT_EQ(WinningChance({true, 1}), 1.0);
  EXPECT_EQ(WinningChance({true, 30}), 1.0) << "any mate is a win";
  EXPECT_EQ(WinningChance({true, -2}), -1.0);
  EXPECT_EQ(WinningChance({false, 0}), 0.0);
  EXPECT_NEAR(WinningChance({false, 900}), 0.947, 0.001);
  EXPECT_GT(WinningChance({false, 900}), 1.0 - 0.06) << "+9 looks like a mate";
  EXPECT_NEAR(WinningChance({false, 30}), 0.060, 0.001);
  EXPECT_NEAR(WinningChance({false, 100}), 0.197, 0.001);
  EXPECT_LE(WinningChance({false, 30000}), 1.0);
  for (const std::int64_t cp : {1, 35, 250, 1200}) {
    EXPECT_DOUBLE_EQ(WinningChance({false, -cp}), -WinningChance({false, cp})) << cp;
    EXPECT_LT(WinningChance({false, cp}), 1.0) << cp;
    EXPECT_LT(WinningChance({false, cp}), WinningChance({false, cp + 50})) << cp;
  }
}

}  // namespace
