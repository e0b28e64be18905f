// What every host's canvas does with text, checked alike on each: the same
// measuring rules and the same placement, colour and clipping of a drawn
// line. A host's test gives a canvas that draws into pixels it can read.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "toolkit/canvas.h"

namespace text_checks {

using toolkit::Font;
using toolkit::FontWeight;

inline const Font kRegular{13, FontWeight::regular};
inline const Font kBold{13, FontWeight::bold};

inline void expectMeasuresLikeAFont(toolkit::Canvas& canvas) {
  const auto width = [&canvas](std::string_view text, Font font = kRegular) {
    return canvas.measureText(text, font).width;
  };
  for (const Font font : {kRegular, kBold}) {
    const toolkit::Size empty = canvas.measureText("", font);
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, 0);
  }
  // Each text measures wider than the one before it.
  const char* longer[] = {"e4", "e4 e5", "1. e4 e5 2. Nf3", "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6"};
  for (std::size_t i = 1; i < std::size(longer); ++i) EXPECT_GT(width(longer[i]), width(longer[i - 1])) << longer[i];
  for (const char* text : {"Checkmate: Black wins 0-1", "Tarvo: thinking", "mate in 3"})
    EXPECT_GT(width(text, kBold), width(text, kRegular)) << "bold is wider: " << text;
  // One line's height belongs to the font, not to the text.
  const double height = canvas.measureText("A", kRegular).height;
  EXPECT_GT(height, 13);
  EXPECT_LT(height, 13 * 1.5);
  for (const char* text : {"g", "x", "1. e4 e5 2. Nf3", "\xC2\xBD"})
    EXPECT_NEAR(canvas.measureText(text, kRegular).height, height, 0.01) << text;
  EXPECT_NEAR(width("1. e4 e5", {26, FontWeight::regular}), 2 * width("1. e4 e5"), 0.1 * width("1. e4 e5"))
      << "twice the size, twice the width";
  // UTF-8 is read as UTF-8: "½" is one glyph, narrower than "1/2" (and than
  // the two glyphs "Â½" its bytes would be in Latin-1); "…" is about as
  // wide as three full stops (its bytes in Windows-1252, "â€¦", are far wider).
  EXPECT_GT(width("\xC2\xBD"), 0);
  EXPECT_LT(width("\xC2\xBD"), width("1/2"));
  EXPECT_LT(width("+0.85 \xC2\xBD-\xC2\xBD"), width("+0.85 1/2-1/2"));
  EXPECT_NEAR(width("\xE2\x80\xA6"), width("..."), 0.15 * width("..."));
  EXPECT_NEAR(width("a\tb\nc"), width("a b c"), 0.01) << "control characters count as spaces";
  for (const char* broken : {"\xC3",
                             "a\xFF"
                             "b",
                             "\xED\xA0\x80"}) {
    const double w = width(broken);
    EXPECT_TRUE(std::isfinite(w) && w >= 0) << "broken UTF-8 measures without harm";
  }
  for (const double size : {0.0, -4.0, std::nan("")})
    EXPECT_EQ(width("e4", {size, FontWeight::regular}), 0) << "a size of " << size << " measures nothing";
}

// Pixels the canvas drew into, as 0xRRGGBB, in physical pixels.
struct Pixels {
  int width = 0;
  int height = 0;
  double ratio = 1;
  std::function<std::uint32_t(int x, int y)> at;
  std::function<void()> flush;  // makes what was drawn readable
};

struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right and bottom exclusive
  std::uint32_t brightest = 0;
  bool any() const { return right >= 0; }
};

// Where the pixels are not the black background, and the colour of the
// most covered one.
inline Ink inkOf(const Pixels& pixels) {
  pixels.flush();
  Ink ink;
  int best = 0;
  for (int y = 0; y < pixels.height; ++y)
    for (int x = 0; x < pixels.width; ++x) {
      const std::uint32_t p = pixels.at(x, y);
      const int sum = static_cast<int>((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF));
      if (sum < 24) continue;
      ink.left = std::min(ink.left, x);
      ink.top = std::min(ink.top, y);
      ink.right = std::max(ink.right, x + 1);
      ink.bottom = std::max(ink.bottom, y + 1);
      if (sum > best) best = sum, ink.brightest = p;
    }
  return ink;
}

inline void expectChannelsNear(std::uint32_t actual, std::uint32_t expected, int tolerance, const std::string& what) {
  for (int shift : {16, 8, 0})
    EXPECT_NEAR(static_cast<int>(actual >> shift & 0xFF), static_cast<int>(expected >> shift & 0xFF), tolerance)
        << what << ": 0x" << std::hex << actual << " for 0x" << expected;
}

// The canvas covers at least 200 x 60 logical pixels of `pixels`.
inline void expectDrawsLinesInPlace(toolkit::Canvas& canvas, const Pixels& pixels) {
  const double r = pixels.ratio;
  const auto clear = [&] { canvas.fillRect({0, 0, pixels.width / r, pixels.height / r}, 0xFF000000); };
  const std::string text = "1. e4 e5 \xC2\xBD";
  const toolkit::Size size = canvas.measureText(text, kBold);
  const toolkit::Rect box{10, 10, 190, 10 + size.height};
  struct Placed {
    toolkit::TextAlign align;
    double left;  // where the line starts, logical
    const char* name;
  };
  for (const Placed& placed : {Placed{toolkit::TextAlign::left, box.left, "left"},
                               Placed{toolkit::TextAlign::centre, (box.left + box.right - size.width) / 2, "centre"},
                               Placed{toolkit::TextAlign::right, box.right - size.width, "right"}}) {
    clear();
    canvas.drawText(text, box, kBold, 0xFFFF8040, placed.align);
    const Ink ink = inkOf(pixels);
    ASSERT_TRUE(ink.any()) << placed.name;
    // The glyphs' ink sits within the measured line, a pixel or two in from
    // its ends (side bearings), and in the text's colour where it covers a
    // pixel fully.
    EXPECT_GE(ink.left, std::floor(placed.left * r) - 1) << placed.name;
    EXPECT_LE(ink.left, std::ceil((placed.left + 2) * r)) << placed.name;
    EXPECT_LE(ink.right, std::ceil((placed.left + size.width) * r) + 1) << placed.name;
    EXPECT_GE(ink.right, std::floor((placed.left + size.width - 3) * r)) << placed.name;
    EXPECT_GE(ink.top, std::floor(box.top * r)) << placed.name;
    EXPECT_LE(ink.bottom, std::ceil(box.bottom * r)) << placed.name;
    EXPECT_GT(ink.bottom - ink.top, 0.5 * size.height * r) << placed.name;
    expectChannelsNear(ink.brightest, 0xFF8040, 8, placed.name);
  }

  // A taller box centres the line on its height.
  clear();
  canvas.drawText(text, {10, 0, 190, 60}, kBold, 0xFFFFFFFF, toolkit::TextAlign::left);
  const Ink centred = inkOf(pixels);
  ASSERT_TRUE(centred.any());
  EXPECT_NEAR((centred.top + centred.bottom) / 2.0, 30 * r, 0.2 * size.height * r) << "centred on the box";

  // A box narrower than the line cuts it off at its edges.
  clear();
  const toolkit::Rect narrow{20, 12, 60, 12 + size.height / 2};
  canvas.drawText(text, narrow, kBold, 0xFFFFFFFF, toolkit::TextAlign::left);
  const Ink cut = inkOf(pixels);
  ASSERT_TRUE(cut.any()) << "the part inside the box is drawn";
  EXPECT_GE(cut.left, std::floor(narrow.left * r));
  EXPECT_LE(cut.right, std::ceil(narrow.right * r));
  EXPECT_GE(cut.top, std::floor(narrow.top * r));
  EXPECT_LE(cut.bottom, std::ceil(narrow.bottom * r));

  // Half-transparent text over black: half its colour.
  clear();
  canvas.drawText(text, box, kBold, 0x80FFFFFF, toolkit::TextAlign::left);
  expectChannelsNear(inkOf(pixels).brightest, 0x808080, 10, "half-transparent white");

  // Nothing to draw: no ink, no harm.
  clear();
  canvas.drawText("", box, kBold, 0xFFFFFFFF, toolkit::TextAlign::left);
  canvas.drawText("e4", box, {0, FontWeight::bold}, 0xFFFFFFFF, toolkit::TextAlign::left);
  canvas.drawText("e4", {50, 50, 40, 40}, kBold, 0xFFFFFFFF, toolkit::TextAlign::left);
  EXPECT_FALSE(inkOf(pixels).any());
}

}  // namespace text_checks
