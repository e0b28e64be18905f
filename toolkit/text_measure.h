// Text as the canvas draws it: one family (DejaVu Sans, shipped with the
// game) in two weights, sized in logical pixels.
#pragma once

#include <string_view>

#include "toolkit/geometry.h"

namespace toolkit {

enum class FontWeight { regular, bold };

struct Font {
  // The em height in logical pixels. Hosts draw it at the nearest whole
  // pixel size of the display, at most 1024 pixels; a size under half a
  // pixel draws and measures nothing.
  double size = 13;
  FontWeight weight = FontWeight::regular;
};

class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  // What one line of `text` (UTF-8) takes when drawn in `font`: its advance
  // width, and the font's line height (ascent plus descent), the same for
  // every text in that font. Empty text measures zero. Control characters
  // count as spaces. Measured at the pixel size it is drawn at, so a width
  // that fits here fits on the screen.
  virtual Size measureText(std::string_view text, Font font) = 0;
};

}  // namespace toolkit
