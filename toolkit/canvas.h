// The 2D canvas of the full-window drawing area. Coordinates are logical
// pixels with the origin at the top-left corner. A canvas is used on the
// thread that paints, only during the paint it was given to.
#pragma once

#include <string_view>

#include "toolkit/geometry.h"
#include "toolkit/image.h"
#include "toolkit/text_measure.h"

namespace toolkit {

enum class TextAlign { left, centre, right };

class Canvas : public TextMeasure {
 public:
  virtual void fillRect(const Rect& rect, Color color) = 0;
  // The stroke is centred on the rectangle's edges.
  virtual void strokeRect(const Rect& rect, Color color, double strokeWidth) = 0;
  // Draws the whole image scaled smoothly into `dest`.
  virtual void drawImage(const Image& image, const Rect& dest, double alpha = 1.0) = 0;
  // Draws one line of `text` (UTF-8) in `color`, anti-aliased: placed across
  // `box` by `align` and centred on its height, so a box as high as the
  // measured line puts the line's top at the box's top. Nothing is drawn
  // outside `box`: text that does not fit is cut at its edges, so a caller
  // that wraps or shortens lines measures them first. Control characters
  // (line breaks too) are drawn as spaces.
  virtual void drawText(std::string_view text, const Rect& box, Font font, Color color,
                        TextAlign align = TextAlign::left) = 0;
};

}  // namespace toolkit
