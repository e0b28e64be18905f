#include "host/win32/embedding/gdiplus_canvas.h"

#include <algorithm>

#include "host/common/stroke_bands.h"
#include "host/win32/embedding/gdiplus_image.h"

GdiplusCanvas::GdiplusCanvas(Gdiplus::Graphics& graphics, double pixelRatio) : graphics_(graphics), ratio_(pixelRatio) {
  graphics_.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  graphics_.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  graphics_.SetSmoothingMode(Gdiplus::SmoothingModeNone);
  graphics_.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
}

Gdiplus::RectF GdiplusCanvas::toPixels(const toolkit::Rect& rect) const {
  return {static_cast<Gdiplus::REAL>(rect.left * ratio_), static_cast<Gdiplus::REAL>(rect.top * ratio_),
          static_cast<Gdiplus::REAL>(rect.width() * ratio_), static_cast<Gdiplus::REAL>(rect.height() * ratio_)};
}

void GdiplusCanvas::fillRect(const toolkit::Rect& rect, toolkit::Color color) {
  Gdiplus::SolidBrush brush{Gdiplus::Color(color)};
  graphics_.FillRectangle(&brush, toPixels(rect));
}

void GdiplusCanvas::strokeRect(const toolkit::Rect& rect, toolkit::Color color, double strokeWidth) {
  for (const toolkit::Rect& band : strokeBands(rect, strokeWidth)) fillRect(band, color);
}

void GdiplusCanvas::drawImage(const toolkit::Image& image, const toolkit::Rect& dest, double alpha) {
  const auto* gdiplusImage = dynamic_cast<const GdiplusImage*>(&image);
  if (gdiplusImage == nullptr) return;
  Gdiplus::ImageAttributes attributes;
  // Mirrored edges instead of transparent ones keep scaled borders crisp.
  attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
  const Gdiplus::REAL opacity = static_cast<Gdiplus::REAL>(std::clamp(alpha, 0.0, 1.0));
  if (opacity < 1) {
    Gdiplus::ColorMatrix fade = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, opacity, 0}, {0, 0, 0, 0, 1}}};
    attributes.SetColorMatrix(&fade);
  }
  graphics_.DrawImage(&gdiplusImage->bitmap(), toPixels(dest), 0, 0, static_cast<Gdiplus::REAL>(image.width()),
                      static_cast<Gdiplus::REAL>(image.height()), Gdiplus::UnitPixel, &attributes);
}
