// The application's one screen: a drawing area that fills the window, with a
// tap detector around it.
#pragma once

#include "toolkit/canvas.h"
#include "toolkit/geometry.h"

namespace toolkit {

class Screen {
 public:
  virtual ~Screen() = default;
  // Once, when the screen has been put on the window.
  virtual void start() = 0;
  // Once, when the window closes.
  virtual void dispose() = 0;
  // Repaints the whole area; also called when its size changes.
  virtual void paint(Canvas& canvas, Size size) = 0;
  // A press began (mouse button or touch).
  virtual void tapDown(Point position) = 0;
  // The same press was released without turning into a drag.
  virtual void tap(Point position) = 0;
};

}  // namespace toolkit
