// The 2D canvas of the full-window drawing area. Coordinates are logical
// pixels with the origin at the top-left corner.
#pragma once

#include "toolkit/geometry.h"
#include "toolkit/image.h"

namespace toolkit {

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void fillRect(const Rect& rect, Color color) = 0;
  // The stroke is centred on the rectangle's edges.
  virtual void strokeRect(const Rect& rect, Color color, double strokeWidth) = 0;
  // Draws the whole image scaled smoothly into `dest`.
  virtual void drawImage(const Image& image, const Rect& dest, double alpha = 1.0) = 0;
};

}  // namespace toolkit
