// One paint of the screen, recorded as the canvas calls it, to be drawn
// later, on the thread that owns the window, and again whenever the window
// system asks for the picture while the application is busy.
#pragma once

#include <string>
#include <vector>

#include "toolkit/canvas.h"

class PaintRecording : public toolkit::Canvas {
 public:
  enum class Kind { fill, stroke, image, text };
  struct Call {
    Kind kind;
    toolkit::Rect rect;
    toolkit::Color color;
    double strokeWidth;
    toolkit::ImagePtr image;
    double alpha;
    std::string text;
    toolkit::Font font;
    toolkit::TextAlign align;

    // The same call: the same image object, not only the same pixels.
    bool operator==(const Call& other) const {
      return kind == other.kind && rect == other.rect && color == other.color && strokeWidth == other.strokeWidth &&
             image == other.image && alpha == other.alpha && text == other.text && font.size == other.font.size &&
             font.weight == other.font.weight && align == other.align;
    }
  };
  // `measure` answers for the canvas the recording will be drawn on, while
  // the paint is recorded; it must last as long as the recording is made.
  explicit PaintRecording(toolkit::TextMeasure& measure) : measure_(measure) {}

  void fillRect(const toolkit::Rect& rect, toolkit::Color color) override {
    calls_.push_back({Kind::fill, rect, color, 0, nullptr, 1, {}, {}, {}});
  }
  void strokeRect(const toolkit::Rect& rect, toolkit::Color color, double strokeWidth) override {
    calls_.push_back({Kind::stroke, rect, color, strokeWidth, nullptr, 1, {}, {}, {}});
  }
  // Keeps the image alive for as long as the recording.
  void drawImage(const toolkit::Image& image, const toolkit::Rect& dest, double alpha) override {
    calls_.push_back({Kind::image, dest, 0, 0, image.shared_from_this(), alpha, {}, {}, {}});
  }
  void drawText(std::string_view text, const toolkit::Rect& box, toolkit::Font font, toolkit::Color color,
                toolkit::TextAlign align) override {
    calls_.push_back({Kind::text, box, color, 0, nullptr, 1, std::string(text), font, align});
  }
  toolkit::Size measureText(std::string_view text, toolkit::Font font) override {
    return measure_.measureText(text, font);
  }

  // Makes the recorded calls on `canvas`, in order.
  void replay(toolkit::Canvas& canvas) const {
    for (const Call& call : calls_) replayCall(call, canvas);
  }

  const std::vector<Call>& calls() const { return calls_; }

  // Makes one recorded call on `canvas`.
  static void replayCall(const Call& call, toolkit::Canvas& canvas) {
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
      case Kind::text:
        canvas.drawText(call.text, call.rect, call.font, call.color, call.align);
        break;
    }
  }

 private:
  toolkit::TextMeasure& measure_;
  std::vector<Call> calls_;
};
