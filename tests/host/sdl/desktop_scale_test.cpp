/*
 * Two tables of cases pin how the display scale is chosen and how Xft.dpi is found in X resource
 * text. A DPI becomes a scale by dividing by 96, rounding to the nearest quarter and holding the
 * result within 1 to 4.
 */
#include "host/sdl/desktop_scale.h"

#include <gtest/gtest.h>

TEST(DesktopScale, XftDpiComesFirstThenGdkScaleThenTheDisplaysDpi) {
  const struct {
    const char* what;
    std::optional<double> xft;
    // GDK_SCALE as text: "2x" is passed over for the display's 190, and 190 / 96 = 1.98 rounds to
    // 2.
    const char* gdk;
    std::optional<double> display;
    double scale;
  } cases[] = {
      {"a 2x desktop", 192, nullptr, 96, 2.0},
      {"Xft.dpi over GDK_SCALE", 96, "2", 192, 1.0},
      {"quarter steps", 120, nullptr, std::nullopt, 1.25},
      {"rounded to the nearest quarter", 150, nullptr, std::nullopt, 1.5},
      {"GDK_SCALE without Xft.dpi", std::nullopt, "2", 96, 2.0},
      {"GDK_SCALE that is no whole number", std::nullopt, "2x", 190, 2.0},
      {"GDK_SCALE zero", std::nullopt, "0", std::nullopt, 1.0},
      {"an unusable Xft.dpi", 0, "3", std::nullopt, 3.0},
      {"the display's DPI last", std::nullopt, nullptr, 144, 1.5},
      {"nothing known", std::nullopt, nullptr, std::nullopt, 1.0},
      {"below 1x", 48, nullptr, std::nullopt, 1.0},
      {"above 4x", 1000, nullptr, std::nullopt, 4.0},
  };
  // Quarters are exact in binary, so comparing doubles with EXPECT_EQ holds.
  for (const auto& c : cases) EXPECT_EQ(desktopScale(c.xft, c.gdk, c.display), c.scale) << c.what;
}

TEST(DesktopScale, XftDpiIsReadFromTheResourceText) {
  const struct {
    const char* resources;
    // Empty when no resource is named exactly Xft.dpi or its value is no number.
    std::optional<double> dpi;
  } cases[] = {
      {"Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 192},
      {"Xft.dpi: 144.5", 144.5},
      {"Xft.dpi:\t192 \n", 192},
      {"Xft.dpi:\tbig\n", std::nullopt},
      {"*dpi:\t192\nXft.dpix:\t192\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(xftDpiResource(c.resources), c.dpi) << c.resources;
}
