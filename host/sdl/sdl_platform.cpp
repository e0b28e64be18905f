#include "host/sdl/sdl_platform.h"

#include <algorithm>
#include <cmath>

#include "host/sdl/desktop_file_chooser.h"
#include "host/sdl/sdl_canvas.h"
#include "host/sdl/sdl_keys.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kDefaultRefreshRate = 60;
// How long a closed window waits for the UI thread to finish its frame
// before the program ends without it.
constexpr auto kShutdownWait = std::chrono::milliseconds(300);

}  // namespace

SdlPlatform::SdlPlatform(SDL_Window* window, SDL_Renderer* renderer, std::filesystem::path dataDir, double dpiScale)
    : window_(window),
      renderer_(renderer),
      dpiScale_(dpiScale),
      wakeEvent_(SDL_RegisterEvents(1)),
      ui_([this] { noteTask(); }),
      assets_(std::make_unique<SdlAssetBundle>(dataDir, ui_, console())),
      launcher_(ui_),
      files_(ui_, std::make_unique<DesktopFileChooser>()),
      fonts_(dataDir, console()),
      uiText_(fonts_),
      textCache_(renderer, fonts_),
      picture_(window, renderer, textCache_) {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  const int rate = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                       ? mode.refresh_rate
                       : kDefaultRefreshRate;
  framePeriod_ = std::chrono::microseconds(1'000'000 / rate);
}

SdlPlatform::~SdlPlatform() {
  if (uiThread_.joinable()) uiThread_.join();
  // The UI thread is gone, so the screen is disposed here. It holds images
  // whose textures belong to the renderer. Work that finished after the last
  // frame would call into the screen that is gone, so it is dropped.
  disposeScreen();
  latestPaint_.reset();
  shownPaint_.reset();
  picture_.forget();
  assets_.reset();
  ui_.discardPending();
}

toolkit::Point SdlPlatform::toLogical(int x, int y) const { return {x / dpiScale_, y / dpiScale_}; }

// Any thread: the window's thread ends the run as for a closed window.
void SdlPlatform::quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

void SdlPlatform::wakeWindow() {
  SDL_Event wake{};
  wake.type = wakeEvent_;
  SDL_PushEvent(&wake);
}

// ---- UI thread

void SdlPlatform::noteTask() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    tasksWaiting_ = true;
  }
  changed_.notify_all();
}

void SdlPlatform::uiLoop(const std::function<int()>& entry) {
  const int result = entry();
  while (result == 0) {
    bool due = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return frameDue_ || tasksWaiting_ || stopping_; });
      if (stopping_) break;
      due = frameDue_;
      frameDue_ = false;
      tasksWaiting_ = false;
    }
    // Input and posted work run at once; ticks and paints wait for a frame.
    if (due) {
      frame();
    } else {
      ui_.runPending();
    }
    publishWants();
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    uiDone_ = true;
    entryResult_ = result;
  }
  changed_.notify_all();
  wakeWindow();
}

void SdlPlatform::frame() {
  ui_.runPending();
  tickClocks(Clock::now());
  if (!takeRedrawRequest()) return;
  toolkit::Size size;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    size = logicalSize_;
    uiText_.setPixelRatio(pixelRatio_);
  }
  auto paint = std::make_shared<PaintRecording>(uiText_);
  if (screen()) screen()->paint(*paint, size);
  const toolkit::Size minimum = screen() ? screen()->minimumSize() : toolkit::Size{};
  {
    std::lock_guard<std::mutex> lock(mutex_);
    latestPaint_ = std::move(paint);
    minimumSize_ = minimum;
  }
  wakeWindow();
}

void SdlPlatform::publishWants() {
  const bool wants = wantsFrames();
  bool start = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    start = wants && !uiWantsFrames_;
    uiWantsFrames_ = wants;
  }
  if (start) wakeWindow();
}

// ---- Window thread

void SdlPlatform::noteWindowSize() {
  int w = 0, h = 0, pixelsW = 0, pixelsH = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GetRendererOutputSize(renderer_, &pixelsW, &pixelsH);
  std::lock_guard<std::mutex> lock(mutex_);
  logicalSize_ = {w / dpiScale_, h / dpiScale_};
  // Text is measured at the ratio draw() will use.
  pixelRatio_ = dpiScale_ * (w > 0 && pixelsW > 0 ? static_cast<double>(pixelsW) / w : 1.0);
}

void SdlPlatform::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) noteWindowSize();
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SHOWN) {
        // The last picture at once; the application paints afresh when it can.
        if (shownPaint_) draw(shownPaint_, true);
        ui_.post([this] { requestRedraw(); });
      }
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
      picture_.forget();
      if (shownPaint_) draw(shownPaint_, true);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT)
        ui_.post([this, at = toLogical(event.button.x, event.button.y)] { press(at); });
      break;
    case SDL_MOUSEMOTION:
      ui_.post([this, to = toLogical(event.motion.x, event.motion.y)] { move(to); });
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT)
        ui_.post([this, at = toLogical(event.button.x, event.button.y)] { release(at); });
      break;
    case SDL_KEYDOWN:
      shortcutText_.keyDown(event.key);
      if (std::optional<toolkit::KeyPress> key = keyPressOf(event.key)) ui_.post([this, key = *key] { keyDown(key); });
      break;
    case SDL_KEYUP:
      shortcutText_.keyUp();
      break;
    case SDL_TEXTINPUT:
      // A shortcut's key may come as text too ("+" of Ctrl+Plus): it is no
      // typing.
      if (!shortcutText_.typing(SDL_GetModState())) break;
      ui_.post([this, text = std::string(event.text.text)] { typed(text); });
      break;
    case SDL_MOUSEWHEEL: {
      // The wheel's event has no position: it turns over the pointer. A
      // wheel turned towards the user gives negative y.
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      const double turned = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? event.wheel.y : -event.wheel.y;
      ui_.post([this, at = toLogical(x, y), turned] { wheel(at, turned); });
      break;
    }
    default:
      break;
  }
}

void SdlPlatform::draw(const std::shared_ptr<const PaintRecording>& paint, bool whole) {
  int windowW = 0, windowH = 0, pixelsW = 0, pixelsH = 0;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  SDL_GetRendererOutputSize(renderer_, &pixelsW, &pixelsH);
  // Window units per logical pixel times pixels per window unit.
  const double ratio = dpiScale_ * (windowW > 0 ? static_cast<double>(pixelsW) / windowW : 1.0);
  picture_.show(paint, ratio, whole);
  if (!shown_) {
    shown_ = true;
    SDL_ShowWindow(window_);
  }
}

// While the application wants frames the UI thread gets one per refresh of
// the display; a frame that runs long is not made up for. This thread sleeps
// until the next frame is due, or, while no frames are wanted, until the
// window system or the UI thread has something for it; it handles the
// window system's events as they come and draws each new paint when the UI
// thread hands it over.
SdlPlatform::Ending SdlPlatform::run(std::function<int()> entry) {
  noteWindowSize();
  SDL_StartTextInput();
  uiThread_ = std::thread([this, entry = std::move(entry)] { uiLoop(entry); });
  auto next = Clock::now();
  bool pacing = false;
  bool uiDone = false;
  while (!quit_ && !uiDone) {
    std::shared_ptr<const PaintRecording> paint;
    bool wants = false;
    toolkit::Size minimum;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      paint = std::move(latestPaint_);
      uiDone = uiDone_;
      wants = uiWantsFrames_;
      minimum = minimumSize_;
    }
    if (minimum.width != appliedMinimum_.width || minimum.height != appliedMinimum_.height) {
      appliedMinimum_ = minimum;
      SDL_SetWindowMinimumSize(window_, static_cast<int>(std::ceil(minimum.width * dpiScale_)),
                               static_cast<int>(std::ceil(minimum.height * dpiScale_)));
    }
    if (paint) {
      shownPaint_ = std::move(paint);
      draw(shownPaint_, false);
    }
    int timeout = -1;  // no frames wanted: until an event comes
    if (wants) {
      const auto now = Clock::now();
      if (!pacing) {
        pacing = true;
        next = now;
      }
      if (now >= next) {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          frameDue_ = true;
        }
        changed_.notify_all();
        next += framePeriod_;
        if (next < now) next = now + framePeriod_;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
      timeout = static_cast<int>(std::max<long long>(left, 1));
    } else {
      pacing = false;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout)) {
      handle(event);
      while (!quit_ && SDL_PollEvent(&event)) handle(event);
    }
    clipboard_.serve();
  }
  std::unique_lock<std::mutex> lock(mutex_);
  stopping_ = true;
  changed_.notify_all();
  if (!changed_.wait_for(lock, kShutdownWait, [this] { return uiDone_; })) return Ending::abandoned;
  lock.unlock();
  uiThread_.join();
  return entryResult_ == 0 ? Ending::closed : Ending::appFailed;
}
