// A recorded paint replays the same calls in the same order, keeps the
// images and texts it draws for as long as it lives, and measures text with
// the measure of the canvas it will be drawn on.
#include "host/common/paint_recording.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Records drawing calls and replays them into a canvas that writes each call down as a line of
// text, so whole sequences compare as vectors of strings. The same canvas type also serves as the
// measure given to the recording, where its list shows which calls went straight through. A line
// holds just some of the arguments: each of the four drawing calls notes a different edge of its
// rectangle, and the 3 by 4 image appears as its area, 12.
struct SizedImage : toolkit::Image {
  int width() const override { return 3; }
  int height() const override { return 4; }
};

class CallLog : public toolkit::Canvas {
 public:
  void fillRect(const toolkit::Rect& r, toolkit::Color c) override { note("fill", r.left, c); }
  void strokeRect(const toolkit::Rect& r, toolkit::Color c, double w) override { note("stroke", r.right, c, w); }
  void drawImage(const toolkit::Image& image, const toolkit::Rect& r, double alpha) override {
    note("image", image.width() * image.height(), r.bottom, alpha);
  }
  void drawText(std::string_view text, const toolkit::Rect& r, toolkit::Font font, toolkit::Color c,
                toolkit::TextAlign align) override {
    note("text", text, r.top, font.size, font.weight == toolkit::FontWeight::bold ? "bold" : "regular", c,
         static_cast<int>(align));
  }
  toolkit::Size measureText(std::string_view text, toolkit::Font font) override {
    note("measure", text);
    // Width is bytes times font size, so "Nf3" at size 10 measures 3 * 10 = 30 wide and 10 high.
    return {static_cast<double>(text.size()) * font.size, font.size};
  }
  std::vector<std::string> calls;

 private:
  template <typename... Values>
  void note(const char* what, Values... values) {
    std::ostringstream line;
    line << what;
    ((line << ' ' << values), ...);
    calls.push_back(line.str());
  }
};

TEST(PaintRecording, ReplaysTheCallsInOrderAndKeepsItsImagesAndTexts) {
  CallLog measure;
  PaintRecording paint(measure);
  std::weak_ptr<const toolkit::Image> drawn;
  {
    // The test's only owning pointer is gone at the end of this block, so drawn stays alive only
    // if the recording has taken a share of the image.
    auto image = std::make_shared<SizedImage>();
    drawn = image;
    std::string caption = "1. e4 \xC2\xBD";
    paint.fillRect({1, 2, 3, 4}, 0xFF102030);
    paint.drawImage(*image, {0, 0, 10, 20}, 0.5);
    paint.drawText(caption, {0, 5, 100, 25}, {14, toolkit::FontWeight::bold}, 0xFFFFFFFF, toolkit::TextAlign::right);
    caption.assign(caption.size(), '#');  // the caller's text is gone after the call
    paint.strokeRect({0, 0, 7, 8}, 0x80FFFFFF, 2.5);
  }
  EXPECT_FALSE(drawn.expired()) << "the recording keeps the image";
  // Two rounds show that replay does not use up the recording. Colours appear as decimal numbers:
  // 0xFF102030 is 4279246896.
  for (int round = 0; round < 2; ++round) {
    CallLog log;
    paint.replay(log);
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"fill 1 4279246896", "image 12 20 0.5",
                                        "text 1. e4 \xC2\xBD 5 14 bold 4294967295 2", "stroke 7 2164260863 2.5"}))
        << "round " << round;
  }
  EXPECT_TRUE(measure.calls.empty()) << "drawing measures nothing";
}

TEST(PaintRecording, MeasuresWithTheCanvasItWillBeDrawnOn) {
  CallLog measure;
  PaintRecording paint(measure);
  const toolkit::Size size = paint.measureText("Nf3", {10, toolkit::FontWeight::regular});
  EXPECT_EQ(size.width, 30);
  EXPECT_EQ(size.height, 10);
  EXPECT_EQ(measure.calls, std::vector<std::string>{"measure Nf3"});
  CallLog replayed;
  paint.replay(replayed);
  EXPECT_TRUE(replayed.calls.empty()) << "a measurement is no drawing";
}

}  // namespace
