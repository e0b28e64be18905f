// One paint of the screen, recorded as the canvas calls it, to be drawn
// later, on the thread that owns the window, and again whenever the window
// system asks for the picture while the application is busy.
#pragma once

#include <vector>

#include "toolkit/canvas.h"

class PaintRecording : public toolkit::Canvas {
 public:
  void fillRect(const toolkit::Rect& rect, toolkit::Color color) override {
    calls_.push_back({Kind::fill, rect, color, 0, nullptr, 1});
  }
  void strokeRect(const toolkit::Rect& rect, toolkit::Color color, double strokeWidth) override {
    calls_.push_back({Kind::stroke, rect, color, strokeWidth, nullptr, 1});
  }
  // Keeps the image alive for as long as the recording.
  void drawImage(const toolkit::Image& image, const toolkit::Rect& dest, double alpha) override {
    calls_.push_back({Kind::image, dest, 0, 0, image.shared_from_this(), alpha});
  }

  // Makes the recorded calls on `canvas`, in order.
  void replay(toolkit::Canvas& canvas) const {
    for (const Call& call : calls_) {
      switch (call.kind) {
        case Kind::fill:
          canvas.fillRect(call.rect, call.color);
          break;
        case Kind::stroke:
          canvas.strokeRect(call.rect, call.color, call.strokeWidth);
          break;
        case Kind::image:
          canvas.drawImage(*call.image, call.rect, call.alpha);
          break;
      }
    }
  }

 private:
  enum class Kind { fill, stroke, image };
  struct Call {
    Kind kind;
    toolkit::Rect rect;
    toolkit::Color color;
    double strokeWidth;
    toolkit::ImagePtr image;
    double alpha;
  };

  std::vector<Call> calls_;
};
