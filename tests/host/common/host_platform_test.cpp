// What every host passes on to the screen: presses as tap-down and taps,
// the pointer's moves and release, and the wheel.
#include "host/common/host_platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Drives a HostPlatform by hand and compares what reaches the screen with an expected list.
// LoggingScreen turns each input call into one line of text, and InputOnlyPlatform makes the
// platform's input functions callable from the test and runs posted tasks at once. The log belongs
// to the test and is held by reference, so it is declared before the platform and outlives the
// screen.
struct LoggingScreen : toolkit::Screen {
  explicit LoggingScreen(std::vector<std::string>& log) : log(log) {}
  void start() override {}
  void dispose() override {}
  void paint(toolkit::Canvas&, toolkit::Size) override {}
  void tapDown(toolkit::Point p) override { add("down", p); }
  void tap(toolkit::Point p) override { add("tap", p); }
  void pointerMove(toolkit::Point p, bool pressed) override { add(pressed ? "drag" : "hover", p); }
  void pointerUp(toolkit::Point p) override { add("up", p); }
  void scroll(toolkit::Point p, double lines) override { add("wheel " + std::to_string(static_cast<int>(lines)), p); }
  void add(const std::string& what, toolkit::Point p) {
    log.push_back(what + " " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
  }
  std::vector<std::string>& log;
};

// The services are not used here.
struct InputOnlyPlatform : HostPlatform {
  toolkit::AssetBundle& assets() override { std::abort(); }
  toolkit::UrlLauncher& urlLauncher() override { std::abort(); }
  toolkit::UserFiles& userFiles() override { std::abort(); }
  toolkit::Clipboard& clipboard() override { std::abort(); }
  void post(std::function<void()> task) override { task(); }
  void quit() override {}
  // Done here and not left to the base destructor, because by then the overrides of this class can
  // no longer be called.
  ~InputOnlyPlatform() override { disposeScreen(); }
  using HostPlatform::move;
  using HostPlatform::press;
  using HostPlatform::release;
  using HostPlatform::wheel;
};

TEST(HostInput, PassesMovesReleasesAndTheWheelToTheScreen) {
  std::vector<std::string> log;
  InputOnlyPlatform platform;
  platform.show(std::make_unique<LoggingScreen>(log));
  platform.move({5, 5});
  platform.press({10, 10});
  platform.release({12, 10});  // a tap
  platform.press({10, 10});
  platform.move({60, 10});
  platform.release({80, 10});  // a drag
  platform.release({90, 10});  // no press: nothing
  platform.wheel({30, 40}, -3);
  // The order counts: a release 2 units from its press gives the tap before the up, while one
  // after a move of 50 units gives only the up.
  const std::vector<std::string> expected = {"hover 5,5",  "down 10,10", "tap 12,10", "up 12,10",
                                             "down 10,10", "drag 60,10", "up 80,10",  "wheel -3 30,40"};
  EXPECT_EQ(log, expected);
}

}  // namespace
