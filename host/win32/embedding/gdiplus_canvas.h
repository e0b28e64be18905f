// The canvas on GDI+. Coordinates arrive in logical pixels and are
// multiplied by the window's DPI scale, so high-DPI monitors draw sharp;
// text is drawn at the pixel size it takes there.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include "host/win32/embedding/gdiplus_fonts.h"
#include "toolkit/canvas.h"

class GdiplusCanvas : public toolkit::Canvas {
 public:
  GdiplusCanvas(Gdiplus::Graphics& graphics, double pixelRatio, GdiplusFonts& fonts);

  void fillRect(const toolkit::Rect& rect, toolkit::Color color) override;
  void strokeRect(const toolkit::Rect& rect, toolkit::Color color, double strokeWidth) override;
  void drawImage(const toolkit::Image& image, const toolkit::Rect& dest, double alpha) override;
  void drawText(std::string_view text, const toolkit::Rect& box, toolkit::Font font, toolkit::Color color,
                toolkit::TextAlign align) override;
  toolkit::Size measureText(std::string_view text, toolkit::Font font) override;

 private:
  Gdiplus::RectF toPixels(const toolkit::Rect& rect) const;
  // In pixels: the line's advance width and height, whole pixels as on the
  // SDL host; zero when it draws nothing.
  Gdiplus::SizeF measureLine(const std::wstring& line, toolkit::Font font, const Gdiplus::Font*& face);

  Gdiplus::Graphics& graphics_;
  double ratio_;
  GdiplusFonts& fonts_;
  Gdiplus::StringFormat format_;
};
