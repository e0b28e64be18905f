// The canvas on GDI+. Coordinates arrive in logical pixels and are
// multiplied by the window's DPI scale, so high-DPI monitors draw sharp.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include "toolkit/canvas.h"

class GdiplusCanvas : public toolkit::Canvas {
 public:
  GdiplusCanvas(Gdiplus::Graphics& graphics, double pixelRatio);

  void fillRect(const toolkit::Rect& rect, toolkit::Color color) override;
  void strokeRect(const toolkit::Rect& rect, toolkit::Color color, double strokeWidth) override;
  void drawImage(const toolkit::Image& image, const toolkit::Rect& dest, double alpha) override;

 private:
  Gdiplus::RectF toPixels(const toolkit::Rect& rect) const;

  Gdiplus::Graphics& graphics_;
  double ratio_;
};
