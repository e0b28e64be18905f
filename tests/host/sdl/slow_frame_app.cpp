// A stand-in for the application library, for the host's tests: it paints
// the window green, and a tap makes its next tick take five seconds, as an
// engine's search does; after that tick it paints the window blue.
#include <chrono>
#include <memory>
#include <thread>

#include "toolkit/platform.h"

namespace {

constexpr toolkit::Color kBefore = 0xFF00C000, kAfter = 0xFF0000C0;

class SlowFrameScreen : public toolkit::Screen {
 public:
  explicit SlowFrameScreen(toolkit::Platform& platform) : platform_(platform) {}

  void start() override {
    clock_ = platform_.createFrameClock(std::chrono::seconds(1));
    clock_->addListener([this] { tick(); });
    clock_->repeat();
  }
  void dispose() override { clock_.reset(); }
  void paint(toolkit::Canvas& canvas, toolkit::Size size) override {
    canvas.fillRect({0, 0, size.width, size.height}, slowTicks_ > 0 ? kAfter : kBefore);
  }
  void tapDown(toolkit::Point) override { slowNext_ = true; }
  void tap(toolkit::Point) override {}

 private:
  void tick() {
    if (!slowNext_) return;
    slowNext_ = false;
    platform_.console().print("slow tick");
    std::this_thread::sleep_for(std::chrono::seconds(5));
    ++slowTicks_;
    platform_.console().print("slow tick done");
    platform_.requestRedraw();
  }

  toolkit::Platform& platform_;
  std::unique_ptr<toolkit::FrameClock> clock_;
  bool slowNext_ = false;
  int slowTicks_ = 0;
};

}  // namespace

BRELO_APP_EXPORT int brelo_app_main(toolkit::Platform& platform, int, const char* const*) {
  platform.show(std::make_unique<SlowFrameScreen>(platform));
  return 0;
}
