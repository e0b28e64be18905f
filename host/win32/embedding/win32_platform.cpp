/*
 * Runs the frames of one view and keeps its picture in a frame buffer. A frame runs posted tasks
 * and clocks first, then renders if a redraw was requested. Rendering records the screen's paint,
 * compares it with the recording behind the present buffer, and replays it only over the
 * rectangles that differ.
 */
#include "host/win32/embedding/win32_platform.h"

#include <algorithm>

#include "host/win32/embedding/gdiplus_canvas.h"
#include "host/win32/embedding/monitor_dpi.h"
#include "host/win32/open_file_dialog.h"

Win32Platform::Win32Platform(HWND view, std::filesystem::path assets, UiTaskQueue& ui, toolkit::UrlLauncher& links)
    : view_(view),
      ui_(ui),
      links_(links),
      assets_(std::make_unique<Win32AssetBundle>(assets, ui, console())),
      files_(ui, std::make_unique<OpenFileDialog>()),
      fonts_(assets, console()) {
  // scale_ starts at 1.0, so a window at the default DPI requests no redraw here.
  setDpi(windowDpi(view));
}

Win32Platform::~Win32Platform() {
  // The screen holds images drawn by GDI+. Work that finished after the
  // last frame would call into the screen that is gone, so it is dropped.
  disposeScreen();
  assets_.reset();
  ui_.discardPending();
}

void Win32Platform::setDpi(unsigned dpi) {
  const double scale = dpi / static_cast<double>(kDefaultDpi);
  if (scale == scale_) return;
  scale_ = scale;
  requestRedraw();
}

void Win32Platform::frame() {
  // Tasks and clocks go before the redraw check, so a repaint they request is drawn in this same
  // frame.
  ui_.runPending();
  tickClocks(HostFrameClock::Clock::now());
  if (takeRedrawRequest()) render();
}

void Win32Platform::render() {
  RECT client{};
  GetClientRect(view_, &client);
  const int oldWidth = buffer_.width(), oldHeight = buffer_.height();
  // Leaving here keeps drawn_ and the next-frame callback as they were.
  if (!buffer_.resize(client.right - client.left, client.bottom - client.top)) return;
  const int width = buffer_.width(), height = buffer_.height();
  // The old pixels count only at the same size and scale; otherwise the comparison gets no old
  // recording.
  const bool kept = drawn_ && width == oldWidth && height == oldHeight && scale_ == drawnScale_;
  std::shared_ptr<PaintRecording> paint;
  {
    // The canvas serves the recording for measuring; the block ends its Graphics before redraw
    // makes another on the same DC.
    Gdiplus::Graphics graphics(buffer_.dc());
    GdiplusCanvas measure(graphics, scale_, fonts_);
    paint = std::make_shared<PaintRecording>(measure);
    if (screen()) screen()->paint(*paint, {width / scale_, height / scale_});
  }
  const std::vector<PixelRect> rects =
      ChangedRegion(kept ? drawn_.get() : nullptr, *paint, scale_, width, height, DrawnWhole::imagesAndText);
  drawn_ = std::move(paint);
  drawnScale_ = scale_;
  for (const PixelRect& rect : rects) {
    redraw(*drawn_, rect);
    const RECT area{rect.left, rect.top, rect.right, rect.bottom};
    // FALSE keeps the background from being erased before the new pixels arrive.
    InvalidateRect(view_, &area, FALSE);
  }
  if (!rects.empty()) UpdateWindow(view_);
  if (nextFrame_) {
    // Moved out and cleared before the call, so a callback that sets another one keeps it for the
    // next picture.
    auto callback = std::move(nextFrame_);
    nextFrame_ = nullptr;
    callback();
  }
}

void Win32Platform::redraw(const PaintRecording& paint, const PixelRect& area) {
  const int width = buffer_.width(), height = buffer_.height();
  if (area == PixelRect{0, 0, width, height}) {
    Gdiplus::Graphics graphics(buffer_.dc());
    graphics.Clear(Gdiplus::Color(255, 0, 0, 0));
    GdiplusCanvas canvas(graphics, scale_, fonts_);
    paint.replay(canvas);
    return;
  }
  // The scratch only grows, so that a slide does not make one a frame.
  const int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
  // Each side grows by itself: 300 x 40 asked of a 200 x 500 scratch makes it 300 x 500.
  if (!scratch_.resize(std::max(areaWidth, scratch_.width()), std::max(areaHeight, scratch_.height()))) return;
  {
    Gdiplus::Graphics graphics(scratch_.dc());
    // Clears what an earlier area left in the scratch.
    graphics.Clear(Gdiplus::Color(255, 0, 0, 0));
    // Whole pixels, so the area's pixels come out as in a picture drawn whole.
    graphics.TranslateTransform(static_cast<Gdiplus::REAL>(-area.left), static_cast<Gdiplus::REAL>(-area.top));
    GdiplusCanvas canvas(graphics, scale_, fonts_);
    ReplayOver(paint, area, scale_, width, height, canvas);
  }
  // The scratch may be larger than the area, so only its top left part is copied.
  BitBlt(buffer_.dc(), area.left, area.top, areaWidth, areaHeight, scratch_.dc(), 0, 0, SRCCOPY);
}
