// The game's fonts for GDI+: DejaVu Sans from the data folder's assets in a
// private collection, so text never depends on the fonts installed. Used on
// the UI thread while GDI+ runs.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "toolkit/console.h"
#include "toolkit/text_measure.h"

class GdiplusFonts {
 public:
  // A file that cannot be used is named on `console` with the reason; text
  // in its weight then measures and draws nothing.
  GdiplusFonts(const std::filesystem::path& dataDir, toolkit::Console& console);
  GdiplusFonts(const GdiplusFonts&) = delete;
  GdiplusFonts& operator=(const GdiplusFonts&) = delete;

  // The font at `pixelSize` (em height in pixels), or nullptr.
  const Gdiplus::Font* font(toolkit::FontWeight weight, int pixelSize);
  // Ascent plus descent at `pixelSize`, in pixels.
  double lineHeight(toolkit::FontWeight weight, int pixelSize) const;
  // The advance width a line measured before, so that a paint asks GDI+
  // (slow, and the same answer every time) only for lines new to it.
  std::optional<float> knownWidth(toolkit::FontWeight weight, int pixelSize, const std::wstring& line) const;
  void keepWidth(toolkit::FontWeight weight, int pixelSize, const std::wstring& line, float width);

 private:
  bool usable_[2] = {false, false};
  Gdiplus::PrivateFontCollection collection_;
  std::unique_ptr<Gdiplus::FontFamily> family_;
  std::map<std::pair<int, int>, std::unique_ptr<Gdiplus::Font>> fonts_;  // by weight and pixel size
  std::map<std::tuple<int, int, std::wstring>, float> widths_;
};
