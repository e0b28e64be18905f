// Where a new paint differs from the last one: only around the calls that
// one of them makes and the other does not, matched in order; nothing for
// the same paint; everything without a last paint or when little is shared;
// an image reaching into a changed rectangle lies whole inside one.
#include "host/common/paint_changes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct SizedImage : toolkit::Image {
  int width() const override { return 10; }
  int height() const override { return 10; }
};

struct NoMeasure : toolkit::TextMeasure {
  toolkit::Size measureText(std::string_view, toolkit::Font) override { return {}; }
};

constexpr int kWidth = 400, kHeight = 300;

// A row of 16 squares of 20 pixels at y 0..20, then whatever `more` adds.
std::unique_ptr<PaintRecording> paintOf(NoMeasure& measure, const std::function<void(PaintRecording&)>& more) {
  auto paint = std::make_unique<PaintRecording>(measure);
  for (int i = 0; i < 16; ++i) paint->fillRect(toolkit::Rect::fromLTWH(i * 20, 0, 20, 20), 0xFF000000u + i);
  more(*paint);
  return paint;
}

bool covers(const std::vector<PixelRect>& rects, int x, int y) {
  for (const PixelRect& r : rects)
    if (r.left <= x && x < r.right && r.top <= y && y < r.bottom) return true;
  return false;
}

TEST(PaintChanges, RedrawsOnlyAroundTheCallsThatDiffer) {
  NoMeasure measure;
  const auto image = std::make_shared<SizedImage>();
  const auto base = paintOf(measure, [&](PaintRecording& p) {
    p.drawText("one", toolkit::Rect::fromLTWH(0, 100, 50, 10), {}, 0xFFFFFFFF, toolkit::TextAlign::left);
    p.drawImage(*image, toolkit::Rect::fromLTWH(300, 200, 30, 30), 1);
  });
  struct Case {
    const char* what;
    std::function<void(PaintRecording&)> more;
    std::vector<std::pair<int, int>> redrawn, kept;  // pixels
  };
  const Case cases[] = {
      {"a text changed",
       [&](PaintRecording& p) {
         p.drawText("two", toolkit::Rect::fromLTWH(0, 100, 50, 10), {}, 0xFFFFFFFF, toolkit::TextAlign::left);
         p.drawImage(*image, toolkit::Rect::fromLTWH(300, 200, 30, 30), 1);
       },
       {{10, 105}},
       {{10, 10}, {310, 210}}},
      {"an image moved",
       [&](PaintRecording& p) {
         p.drawText("one", toolkit::Rect::fromLTWH(0, 100, 50, 10), {}, 0xFFFFFFFF, toolkit::TextAlign::left);
         p.drawImage(*image, toolkit::Rect::fromLTWH(305.5, 200, 30, 30), 1);
       },
       {{300, 210}, {334, 210}},
       {{10, 105}, {100, 10}}},
      {"a call added between others, one dropped",
       [&](PaintRecording& p) {
         p.fillRect(toolkit::Rect::fromLTWH(150, 150, 10, 10), 0xFF123456);
         p.drawText("one", toolkit::Rect::fromLTWH(0, 100, 50, 10), {}, 0xFFFFFFFF, toolkit::TextAlign::left);
       },
       {{155, 155}, {310, 210}},
       {{10, 105}, {10, 10}, {390, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto next = paintOf(measure, c.more);
    const std::vector<PixelRect> rects = ChangedRegion(base.get(), *next, 1.0, kWidth, kHeight, DrawnWhole::images);
    for (auto [x, y] : c.redrawn) EXPECT_TRUE(covers(rects, x, y)) << x << "," << y;
    for (auto [x, y] : c.kept) EXPECT_FALSE(covers(rects, x, y)) << x << "," << y;
  }
  // The same paint again, made anew: nothing to draw.
  const auto again = paintOf(measure, [&](PaintRecording& p) {
    p.drawText("one", toolkit::Rect::fromLTWH(0, 100, 50, 10), {}, 0xFFFFFFFF, toolkit::TextAlign::left);
    p.drawImage(*image, toolkit::Rect::fromLTWH(300, 200, 30, 30), 1);
  });
  EXPECT_TRUE(ChangedRegion(base.get(), *again, 1.0, kWidth, kHeight, DrawnWhole::images).empty());
}

TEST(PaintChanges, EverythingWithoutALastPaintOrWhenLittleIsShared) {
  NoMeasure measure;
  const auto base = paintOf(measure, [](PaintRecording&) {});
  const std::vector<PixelRect> everything{{0, 0, kWidth, kHeight}};
  EXPECT_EQ(ChangedRegion(nullptr, *base, 1.0, kWidth, kHeight, DrawnWhole::images), everything);
  // Another colour for every square and a background: most of the target.
  const auto repainted = paintOf(measure, [](PaintRecording& p) { p.fillRect({0, 0, kWidth, kHeight}, 0xFF202020); });
  EXPECT_EQ(ChangedRegion(base.get(), *repainted, 1.0, kWidth, kHeight, DrawnWhole::images), everything);
  // A rectangle no canvas can place.
  const auto lost = paintOf(measure, [](PaintRecording& p) { p.fillRect({0, NAN, 10, 10}, 0xFF202020); });
  EXPECT_EQ(ChangedRegion(base.get(), *lost, 1.0, kWidth, kHeight, DrawnWhole::images), everything);
  // Far more differences than are worth matching.
  auto many = std::make_unique<PaintRecording>(measure);
  for (int i = 0; i < 600; ++i) many->fillRect(toolkit::Rect::fromLTWH(i % 20, 0, 1, 1), 0xFF000000u + i);
  EXPECT_EQ(ChangedRegion(base.get(), *many, 1.0, kWidth, kHeight, DrawnWhole::images), everything);
}

// At twice the pixels; a piece's image and a line of text straddle the
// square whose colour changed.
TEST(PaintChanges, CallsDrawnWholeLieWholeInOneRectangle) {
  NoMeasure measure;
  const auto image = std::make_shared<SizedImage>();
  auto scene = [&](toolkit::Color square) {
    return paintOf(measure, [&](PaintRecording& p) {
      p.fillRect(toolkit::Rect::fromLTWH(100, 100, 20, 20), square);
      p.drawImage(*image, toolkit::Rect::fromLTWH(112.3, 95.5, 30, 30), 1);
      p.drawText("a", toolkit::Rect::fromLTWH(90, 115, 60, 10), {}, 0xFFFFFFFF, toolkit::TextAlign::left);
    });
  };
  const auto before = scene(0xFF111111), after = scene(0xFF222222);
  const PixelRect imageBounds = PixelBounds(after->calls()[17], 2.0, kWidth * 2, kHeight * 2);
  const PixelRect textBounds = PixelBounds(after->calls()[18], 2.0, kWidth * 2, kHeight * 2);
  for (const DrawnWhole whole : {DrawnWhole::images, DrawnWhole::imagesAndText}) {
    const std::vector<PixelRect> rects = ChangedRegion(before.get(), *after, 2.0, kWidth * 2, kHeight * 2, whole);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_TRUE(rects[0].holds(imageBounds));
    EXPECT_EQ(rects[0].holds(textBounds), whole == DrawnWhole::imagesAndText);
    EXPECT_TRUE(rects[0].holds(PixelBounds(after->calls()[16], 2.0, kWidth * 2, kHeight * 2)));
  }
}

}  // namespace

// A redrawn rectangle starts at the last opaque fill that paints all of it:
// what lies under that fill is never seen, so it is not drawn.
TEST(PaintChanges, ReplayStartsAtTheLastFillThatCoversTheArea) {
  NoMeasure measure;
  const PixelRect area{100, 100, 140, 140};
  struct Case {
    const char* what;
    toolkit::Rect cover;
    toolkit::Color color;
    std::size_t replayed;  // of the three calls
  };
  const Case cases[] = {
      {"an opaque fill over the area", toolkit::Rect::fromLTWH(90, 90, 60, 60), 0xFF102030u, 2},
      {"a translucent fill over the area", toolkit::Rect::fromLTWH(90, 90, 60, 60), 0x80102030u, 3},
      {"an opaque fill over part of it", toolkit::Rect::fromLTWH(90, 90, 30, 60), 0xFF102030u, 3},
      {"an edge within a pixel of the area's", toolkit::Rect::fromLTWH(99.5, 90, 60, 60), 0xFF102030u, 3},
  };
  for (const Case& c : cases) {
    PaintRecording paint(measure);
    paint.fillRect(toolkit::Rect::fromLTWH(0, 0, kWidth, kHeight), 0xFF000000u);
    paint.fillRect(c.cover, c.color);
    paint.fillRect(toolkit::Rect::fromLTWH(110, 110, 10, 10), 0xFFFFFFFFu);
    PaintRecording replayed(measure);
    ReplayOver(paint, area, 1, kWidth, kHeight, replayed);
    EXPECT_EQ(replayed.calls().size(), c.replayed) << c.what;
    EXPECT_EQ(replayed.calls().back(), paint.calls().back()) << c.what;
  }
}
