// What every host's toolkit does alike: it owns the one screen, ticks the
// frame clocks the application made, collects redraw requests and turns
// presses into taps. A host adds the window, the drawing and its services.
#pragma once

#include <chrono>
#include <memory>
#include <string_view>
#include <vector>

#include "host/common/host_frame_clock.h"
#include "host/common/stdout_console.h"
#include "host/common/tap_detector.h"
#include "toolkit/platform.h"

class HostPlatform : public toolkit::Platform {
 public:
  toolkit::Console& console() override { return console_; }
  std::unique_ptr<toolkit::FrameClock> createFrameClock(std::chrono::milliseconds period) override;
  void show(std::unique_ptr<toolkit::Screen> screen) override;
  void requestRedraw() override { redrawRequested_ = true; }

  // Whether the next frame has anything to do: a clock runs or a repaint is
  // due. When not, the host draws no frames until input or a posted task
  // makes it so.
  bool wantsFrames() const;

 protected:
  HostPlatform() = default;
  // A host disposes of the screen in its own destructor, while the services
  // the screen holds on to still exist.
  ~HostPlatform() override = default;

  // One frame's clock ticks; then whether a repaint is due, which clears it.
  void tickClocks(HostFrameClock::Clock::time_point now);
  bool takeRedrawRequest();
  void disposeScreen();

  // Presses in logical pixels, passed on as tap-down and completed taps.
  void press(toolkit::Point at);
  void move(toolkit::Point to);
  void release(toolkit::Point at);
  // Keys and typed text, passed on as they come.
  void keyDown(const toolkit::KeyPress& key) {
    if (screen_) screen_->keyDown(key);
  }
  void typed(std::string_view text) {
    if (screen_) screen_->textInput(text);
  }
  // The wheel over `at`: positive lines towards the content's end.
  void wheel(toolkit::Point at, double lines);

  toolkit::Screen* screen() const { return screen_.get(); }

 private:
  class TrackedClock;

  StdoutConsole console_;
  std::vector<HostFrameClock*> clocks_;
  std::unique_ptr<toolkit::Screen> screen_;
  TapDetector taps_;
  bool redrawRequested_ = true;
};
