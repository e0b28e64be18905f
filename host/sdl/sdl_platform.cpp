#include "host/sdl/sdl_platform.h"

#include <thread>

#include "host/sdl/sdl_canvas.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kDefaultRefreshRate = 60;

}  // namespace

SdlPlatform::SdlPlatform(SDL_Window* window, SDL_Renderer* renderer, std::filesystem::path dataDir, double dpiScale)
    : window_(window),
      renderer_(renderer),
      dpiScale_(dpiScale),
      wakeEvent_(SDL_RegisterEvents(1)),
      ui_([this] {
        SDL_Event wake{};
        wake.type = wakeEvent_;
        SDL_PushEvent(&wake);
      }),
      assets_(std::make_unique<SdlAssetBundle>(std::move(dataDir), renderer, ui_, console())),
      launcher_(ui_) {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  const int rate = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                       ? mode.refresh_rate
                       : kDefaultRefreshRate;
  framePeriod_ = std::chrono::microseconds(1'000'000 / rate);
}

SdlPlatform::~SdlPlatform() {
  // The screen holds images whose textures belong to the renderer. Work that
  // finished after the last frame would call into the screen that is gone,
  // so it is dropped.
  disposeScreen();
  assets_.reset();
  ui_.discardPending();
}

toolkit::Point SdlPlatform::toLogical(int x, int y) const { return {x / dpiScale_, y / dpiScale_}; }

void SdlPlatform::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SHOWN)
        requestRedraw();
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) press(toLogical(event.button.x, event.button.y));
      break;
    case SDL_MOUSEMOTION:
      move(toLogical(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) release(toLogical(event.button.x, event.button.y));
      break;
    default:
      break;
  }
}

void SdlPlatform::paint() {
  int windowW = 0, windowH = 0, pixelsW = 0, pixelsH = 0;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  SDL_GetRendererOutputSize(renderer_, &pixelsW, &pixelsH);
  // Window units per logical pixel times pixels per window unit.
  const double ratio = dpiScale_ * (windowW > 0 ? static_cast<double>(pixelsW) / windowW : 1.0);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SdlCanvas canvas(renderer_, ratio);
  if (screen()) screen()->paint(canvas, {windowW / dpiScale_, windowH / dpiScale_});
  SDL_RenderPresent(renderer_);
  if (!shown_) {
    shown_ = true;
    SDL_ShowWindow(window_);
  }
}

void SdlPlatform::frame() {
  ui_.runPending();
  tickClocks(Clock::now());
  if (takeRedrawRequest()) paint();
}

// One frame per refresh of the display: a present waits for the display's
// vertical sync where the renderer has it; frames without a repaint sleep
// until the next refresh is due.
void SdlPlatform::run() {
  auto next = Clock::now();
  while (!quit_) {
    frame();
    next += framePeriod_;
    const auto now = Clock::now();
    if (next < now - framePeriod_) next = now;  // after a long frame, do not race to catch up
    // Sleep until the next frame, handling input as it comes.
    SDL_Event event;
    while (!quit_) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
      if (left <= 0) {
        while (SDL_PollEvent(&event)) handle(event);
        break;
      }
      if (SDL_WaitEventTimeout(&event, static_cast<int>(left))) handle(event);
    }
  }
}
