// The toolkit on SDL: one window with a full-window drawing area, its frame
// loop, input and services. Runs everything on the calling (UI) thread.
#pragma once

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/sdl/browser_launcher.h"
#include "host/common/host_frame_clock.h"
#include "host/sdl/sdl_asset_bundle.h"
#include "host/common/stdout_console.h"
#include "host/common/tap_detector.h"
#include "host/common/ui_task_queue.h"
#include "toolkit/platform.h"

class SdlPlatform : public toolkit::Platform {
 public:
  // `dpiScale` maps logical pixels to window pixels.
  SdlPlatform(SDL_Window* window, SDL_Renderer* renderer, std::filesystem::path dataDir, double dpiScale);
  ~SdlPlatform() override;

  toolkit::AssetBundle& assets() override { return *assets_; }
  toolkit::UrlLauncher& urlLauncher() override { return launcher_; }
  toolkit::Console& console() override { return console_; }
  std::unique_ptr<toolkit::FrameClock> createFrameClock(std::chrono::milliseconds period) override;
  void show(std::unique_ptr<toolkit::Screen> screen) override;
  void requestRedraw() override { redrawRequested_ = true; }

  // Runs frames until the window is closed; the window is shown once the
  // first frame has been drawn.
  void run();

 private:
  class TrackedClock;

  void handle(const SDL_Event& event);
  void frame();
  void paint();
  toolkit::Point toLogical(int x, int y) const;

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  double dpiScale_;
  std::chrono::microseconds framePeriod_{16667};
  Uint32 wakeEvent_;
  UiTaskQueue ui_;
  std::unique_ptr<SdlAssetBundle> assets_;
  BrowserLauncher launcher_;
  StdoutConsole console_;
  std::vector<HostFrameClock*> clocks_;
  std::unique_ptr<toolkit::Screen> screen_;
  TapDetector taps_;
  bool redrawRequested_ = true;
  bool shown_ = false;
  bool quit_ = false;
};
