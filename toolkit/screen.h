// The application's one screen: a drawing area that fills the window, with a
// tap detector around it.
#pragma once

#include <string_view>

#include "toolkit/canvas.h"
#include "toolkit/geometry.h"
#include "toolkit/input_events.h"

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

  // Input beyond taps. All on the UI thread, between frames, like taps; a
  // screen that does not need one keeps the empty default.
  // The pointer moved: `pressed` while the press that tapDown began lasts.
  virtual void pointerMove(Point /*position*/, bool /*pressed*/) {}
  // The press that tapDown began ended here, drag or not (after tap(), when
  // it was a tap).
  virtual void pointerUp(Point /*position*/) {}
  // The wheel turned over `position`: positive `lines` scroll the content up
  // (towards its end), as a wheel turned towards the user does.
  virtual void scroll(Point /*position*/, double /*lines*/) {}
  // A key that is not text, or a letter or digit with Ctrl or Alt.
  virtual void keyDown(const KeyPress& /*key*/) {}
  // Text typed without Ctrl or Alt, in UTF-8 (one or more characters).
  virtual void textInput(std::string_view /*text*/) {}
  // The smallest drawing area at which everything fits, in logical pixels;
  // the host keeps the window at least this large. 0 x 0: no minimum.
  virtual Size minimumSize() const { return {}; }
};

}  // namespace toolkit
