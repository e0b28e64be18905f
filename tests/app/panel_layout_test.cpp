// The side panel's place over a sweep of window sizes, against the
// rectangles a paint records for the board's squares and the button slots.
#include "app/panel_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/board_geometry.h"

#include "app/painter.h"
#include "tests/app/fake_adapters.h"
#include "tests/app/fake_platform.h"

namespace {

bool overlap(const toolkit::Rect& a, const toolkit::Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(SidePanelLayout, NeverCoversTheBoardOrAButtonAndHidesBelowItsMinimum) {
  CallLog log;
  PainterHelper game(std::make_unique<FakeReferee>(log), nullptr, nullptr);
  game.isThinking = true;  // the status slot is drawn too
  int shown = 0, hidden = 0, unlevelled = 0;
  for (int w = 200; w <= 2600; w += 37) {
    for (int h = 200; h <= 2000; h += 41) {
      RecordingCanvas canvas;
      myPainter(game).paint(canvas, {double(w), double(h)});
      const auto panel = SidePanelRect(game.sqSize, w, h);
      ASSERT_EQ(panel.has_value(), game.layout().panel.has_value()) << w << "x" << h;
      if (!panel) {
        ++hidden;
        EXPECT_FALSE(game.layout().levelDown || game.layout().levelUp) << "no controls without the panel";
        continue;
      }
      ++shown;
      const std::string at = std::to_string(w) + "x" + std::to_string(h);
      EXPECT_GE(panel->width(), kPanelMinWidth) << at;
      EXPECT_GE(panel->height(), kPanelMinHeight) << at;
      EXPECT_GE(panel->left, 0) << at;
      EXPECT_GE(panel->top, 0) << at;
      EXPECT_LE(panel->right, w) << at;
      EXPECT_LE(panel->bottom, h) << at;
      for (const sqData& square : game.sqDatas) ASSERT_FALSE(overlap(*square.rect, *panel)) << at << " board";
      for (std::size_t slot = 0; slot < game.btDatas.size(); ++slot) {
        ASSERT_TRUE(game.btDatas[slot].rect) << slot;
        const toolkit::Rect button = *game.btDatas[slot].rect;
        // The status picture is drawn only in its slot's upper part, which
        // is what must stay clear; its slot's lower edge may pass the window's.
        ASSERT_FALSE(overlap(button, *panel)) << at << " slot " << slot;
      }
      // The level's line and its controls: the whole label left of "-", "+"
      // right of it, all inside the panel; or, in a panel too narrow for
      // them, none of them.
      bool labelled = false;
      for (const auto& op : canvas.of("text")) labelled = labelled || op.text.rfind("Level ", 0) == 0;
      ASSERT_EQ(labelled, game.layout().levelDown && game.layout().levelUp) << at;
      if (!labelled) {
        ++unlevelled;
        continue;
      }
      const toolkit::Rect down = *game.layout().levelDown, up = *game.layout().levelUp;
      for (const auto& op : canvas.of("text")) {
        if (op.text.rfind("Level ", 0) != 0) continue;
        EXPECT_LE(canvas.measureText(op.text, op.font).width, op.rect.width() + 1e-9) << at << " " << op.text;
        EXPECT_GE(op.rect.left, panel->left) << at;
        EXPECT_LE(op.rect.right, down.left) << at;
      }
      EXPECT_LE(down.right, up.left) << at;
      for (const toolkit::Rect& control : {down, up}) {
        EXPECT_GE(control.left, panel->left) << at;
        EXPECT_LE(control.right, panel->right) << at;
        EXPECT_GE(control.top, panel->top) << at;
        EXPECT_LE(control.bottom, panel->bottom) << at;
      }
    }
  }
  EXPECT_GT(shown, 100);
  EXPECT_GT(hidden, 10);
  EXPECT_LT(unlevelled, shown / 10) << "only the narrowest panels leave the level out";
}

TEST(SidePanelLayout, TakesTheFreeStripBesideOrBelowTheButtons) {
  // 1280 x 720: squares of 87, the buttons' column ends near 900.
  const auto wide = SidePanelRect(87, 1280, 720);
  ASSERT_TRUE(wide);
  EXPECT_GT(wide->width(), 350);
  EXPECT_EQ(wide->bottom, 710);
  const auto upright = SidePanelRect(70, 620, 1000);
  ASSERT_TRUE(upright);
  EXPECT_EQ(upright->left, 10);
  EXPECT_GT(upright->height(), 250);
  EXPECT_FALSE(SidePanelRect(87, 900, 720)) << "a sliver beside the buttons is no panel";
}

}  // namespace

namespace {

// At the smallest window the board, the buttons, the status picture and the
// panel all fit, the panel clear of the buttons and the status picture; a
// pixel less in either direction and one of them does not.
TEST(MinimumWindow, EverythingFitsWithoutCoveringAndNothingSmallerDoes) {
  const toolkit::Size least = MinimumWindowSize();
  const auto w = static_cast<std::int64_t>(least.width), h = static_cast<std::int64_t>(least.height);
  EXPECT_EQ(geometry::FitSquareSize(w, h), 30);
  ASSERT_TRUE(geometry::LayoutFits(30, w, h));
  const auto panel = SidePanelRect(30, least.width, least.height);
  ASSERT_TRUE(panel);
  const double r = geometry::SizeFactor(30);
  const double buttonsRight = 8 * 30 + 4 * r + 1.2 * 30, statusRight = 8 * 30 - 2 * r + 1.8 * 30;
  EXPECT_GT(panel->left, std::max(buttonsRight, statusRight));
  EXPECT_FALSE(geometry::LayoutFits(30, w - 1, h) && SidePanelRect(30, least.width - 1, least.height));
  EXPECT_FALSE(geometry::LayoutFits(30, w, h - 1) && SidePanelRect(30, least.width, least.height - 1));
}

}  // namespace
