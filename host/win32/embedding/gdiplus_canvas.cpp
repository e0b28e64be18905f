/*
 * Draws rectangles, images and single lines of text through GDI+, taking logical coordinates and
 * scaling them by the pixel ratio. Shapes and images pass through toPixels. Text passes through
 * measureLine, which picks the font and finds the size in pixels, reusing widths kept in the
 * shared fonts object; measureText and drawText convert that size back to logical units. The
 * constructor sets the drawing modes on the caller's graphics object, and the later calls rely on
 * them.
 */
#include "host/win32/embedding/gdiplus_canvas.h"

#include <algorithm>
#include <cmath>

#include "host/common/stroke_bands.h"
#include "host/common/text_line.h"
#include "host/win32/embedding/gdiplus_image.h"
#include "host/win32/wide_text.h"

GdiplusCanvas::GdiplusCanvas(Gdiplus::Graphics& graphics, double pixelRatio, GdiplusFonts& fonts)
    : graphics_(graphics), ratio_(pixelRatio), fonts_(fonts), format_(Gdiplus::StringFormat::GenericTypographic()) {
  graphics_.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  // Puts whole coordinates on pixel edges instead of pixel centres, so a rectangle from 10 to 20
  // fills exactly pixels 10 to 19.
  graphics_.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  graphics_.SetSmoothingMode(Gdiplus::SmoothingModeNone);
  graphics_.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
  // Grey anti-aliasing, as the SDL host draws; the glyphs fitted to the grid.
  graphics_.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
  // The advance width, trailing spaces included, on one line; the caller's
  // box cuts it (see drawText).
  format_.SetFormatFlags(Gdiplus::StringFormatFlagsMeasureTrailingSpaces | Gdiplus::StringFormatFlagsNoWrap |
                         Gdiplus::StringFormatFlagsNoClip);
  format_.SetTrimming(Gdiplus::StringTrimmingNone);
}

Gdiplus::RectF GdiplusCanvas::toPixels(const toolkit::Rect& rect) const {
  return {static_cast<Gdiplus::REAL>(rect.left * ratio_), static_cast<Gdiplus::REAL>(rect.top * ratio_),
          static_cast<Gdiplus::REAL>(rect.width() * ratio_), static_cast<Gdiplus::REAL>(rect.height() * ratio_)};
}

void GdiplusCanvas::fillRect(const toolkit::Rect& rect, toolkit::Color color) {
  Gdiplus::SolidBrush brush{Gdiplus::Color(color)};
  graphics_.FillRectangle(&brush, toPixels(rect));
}

// The outline is made of filled bands, so its edges land on pixels by the same rule as fillRect's.
void GdiplusCanvas::strokeRect(const toolkit::Rect& rect, toolkit::Color color, double strokeWidth) {
  for (const toolkit::Rect& band : strokeBands(rect, strokeWidth)) fillRect(band, color);
}

void GdiplusCanvas::drawImage(const toolkit::Image& image, const toolkit::Rect& dest, double alpha) {
  // An image of another kind has no GDI+ bitmap to draw and is skipped.
  const auto* gdiplusImage = dynamic_cast<const GdiplusImage*>(&image);
  if (gdiplusImage == nullptr) return;
  Gdiplus::ImageAttributes attributes;
  // Mirrored edges instead of transparent ones keep scaled borders crisp.
  attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
  const Gdiplus::REAL opacity = static_cast<Gdiplus::REAL>(std::clamp(alpha, 0.0, 1.0));
  // The matrix scales only the alpha channel: at opacity 0.5 a pixel with alpha 200 is drawn with
  // 100. A fully opaque image goes without it.
  if (opacity < 1) {
    Gdiplus::ColorMatrix fade = {
        {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, opacity, 0}, {0, 0, 0, 0, 1}}};
    attributes.SetColorMatrix(&fade);
  }
  graphics_.DrawImage(&gdiplusImage->bitmap(), toPixels(dest), 0, 0, static_cast<Gdiplus::REAL>(image.width()),
                      static_cast<Gdiplus::REAL>(image.height()), Gdiplus::UnitPixel, &attributes);
}

// Returns the size in pixels and sets `face`; a null `face` tells the caller that there is nothing
// to draw, as for an empty line. Widths are rounded up before they are kept, so 41.2 gives 42 on
// the first call and on later ones alike.
Gdiplus::SizeF GdiplusCanvas::measureLine(const std::wstring& line, toolkit::Font font, const Gdiplus::Font*& face) {
  const int pixelSize = fontPixelSize(font.size, ratio_);
  face = line.empty() ? nullptr : fonts_.font(font.weight, pixelSize);
  if (face == nullptr) return {0, 0};
  const auto height = static_cast<Gdiplus::REAL>(fonts_.lineHeight(font.weight, pixelSize));
  if (const std::optional<float> width = fonts_.knownWidth(font.weight, pixelSize, line)) return {*width, height};
  Gdiplus::RectF bounds;
  if (graphics_.MeasureString(line.c_str(), static_cast<INT>(line.size()), face, Gdiplus::PointF(0, 0), &format_,
                              &bounds) != Gdiplus::Ok) {
    // Nothing is kept after a failure, so the next call measures again.
    face = nullptr;
    return {0, 0};
  }
  fonts_.keepWidth(font.weight, pixelSize, line, std::ceil(bounds.Width));
  return {std::ceil(bounds.Width), height};
}

toolkit::Size GdiplusCanvas::measureText(std::string_view text, toolkit::Font font) {
  const Gdiplus::Font* face = nullptr;
  const Gdiplus::SizeF size = measureLine(toUtf16(oneLine(text)), font, face);
  // Back to logical units: 42 pixels at a ratio of 1.5 are 28.
  return {size.Width / ratio_, size.Height / ratio_};
}

void GdiplusCanvas::drawText(std::string_view text, const toolkit::Rect& box, toolkit::Font font, toolkit::Color color,
                             toolkit::TextAlign align) {
  if (box.right <= box.left || box.bottom <= box.top) return;
  const std::wstring line = toUtf16(oneLine(text));
  const Gdiplus::Font* face = nullptr;
  const Gdiplus::SizeF size = measureLine(line, font, face);
  if (face == nullptr) return;
  const toolkit::Point at = lineOrigin(box, {size.Width / ratio_, size.Height / ratio_}, align);
  // The clip to the box holds for this line only; without the matching Restore it would cut
  // whatever is drawn next.
  const Gdiplus::GraphicsState saved = graphics_.Save();
  graphics_.IntersectClip(toPixels(box));
  Gdiplus::SolidBrush brush{Gdiplus::Color(color)};
  // Whole pixels, as the glyphs are fitted to the grid.
  graphics_.DrawString(line.c_str(), static_cast<INT>(line.size()), face,
                       Gdiplus::PointF(static_cast<Gdiplus::REAL>(std::round(at.x * ratio_)),
                                       static_cast<Gdiplus::REAL>(std::round(at.y * ratio_))),
                       &format_, &brush);
  graphics_.Restore(saved);
}
