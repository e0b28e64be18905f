// A recorded paint replays the same calls in the same order, and keeps the
// images it draws for as long as it lives.
#include "host/common/paint_recording.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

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

TEST(PaintRecording, ReplaysTheCallsInOrderAndKeepsItsImages) {
  PaintRecording paint;
  std::weak_ptr<const toolkit::Image> drawn;
  {
    auto image = std::make_shared<SizedImage>();
    drawn = image;
    paint.fillRect({1, 2, 3, 4}, 0xFF102030);
    paint.drawImage(*image, {0, 0, 10, 20}, 0.5);
    paint.strokeRect({0, 0, 7, 8}, 0x80FFFFFF, 2.5);
  }
  EXPECT_FALSE(drawn.expired()) << "the recording keeps the image";
  for (int round = 0; round < 2; ++round) {
    CallLog log;
    paint.replay(log);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"fill 1 4279246896", "image 12 20 0.5", "stroke 7 2164260863 2.5"}))
        << "round " << round;
  }
}

}  // namespace
