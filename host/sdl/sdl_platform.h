// The toolkit on SDL: one window with a full-window drawing area, its frame
// loop, input and services. Runs everything on the calling (UI) thread.
#pragma once

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "host/common/host_platform.h"
#include "host/common/ui_task_queue.h"
#include "host/sdl/browser_launcher.h"
#include "host/sdl/sdl_asset_bundle.h"

class SdlPlatform : public HostPlatform {
 public:
  // `dpiScale` maps logical pixels to window pixels.
  SdlPlatform(SDL_Window* window, SDL_Renderer* renderer, std::filesystem::path dataDir, double dpiScale);
  ~SdlPlatform() override;

  toolkit::AssetBundle& assets() override { return *assets_; }
  toolkit::UrlLauncher& urlLauncher() override { return launcher_; }

  // Runs frames until the window is closed; the window is shown once the
  // first frame has been drawn.
  void run();

 private:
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
  bool shown_ = false;
  bool quit_ = false;
};
