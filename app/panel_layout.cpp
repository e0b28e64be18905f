#include "app/panel_layout.h"

#include <algorithm>

#include "app/board_geometry.h"

namespace {
constexpr double kMargin = 10;
constexpr double kGap = 8;  // from the buttons' pictures
}  // namespace

// The buttons' and the status picture's far edges are those myPainter draws:
// slots of 1.2a from 4r past the slot, the status of 1.8a from -2r (across)
// and -20r (along).
std::optional<toolkit::Rect> SidePanelRect(double a, double width, double height) {
  const double r = geometry::SizeFactor(a);
  const bool upright = width <= height;
  toolkit::Rect box{};
  if (upright) {
    const double below = std::max(8 * a + 4 * r + 1.2 * a, 8 * a - 20 * r + 1.8 * a);
    box = {kMargin, below + kGap, width - kMargin, height - kMargin};
  } else {
    const double beside = std::max(8 * a + 4 * r + 1.2 * a, 8 * a - 2 * r + 1.8 * a);
    box = {beside + kGap, kMargin, width - kMargin, height - kMargin};
  }
  if (box.width() < kPanelMinWidth || box.height() < kPanelMinHeight) return std::nullopt;
  return box;
}

toolkit::Size MinimumWindowSize() {
  constexpr double a = 30;
  const double height = 10 + 8 * a + 10;
  double width = height + 1;
  while (!geometry::LayoutFits(a, static_cast<std::int64_t>(width), static_cast<std::int64_t>(height)) ||
         !SidePanelRect(a, width, height))
    ++width;
  return {width, height};
}
