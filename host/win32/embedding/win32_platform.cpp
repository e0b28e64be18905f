/*
 * Drives the view's frames: queued tasks run first, then the clocks, then painting, so a redraw
 * that either asks for shows in the same frame. The picture is painted into a buffer, from which
 * the window is then updated.
 */
#include "host/win32/embedding/win32_platform.h"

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
  setDpi(windowDpi(view));
}

Win32Platform::~Win32Platform() {
  // The screen holds images drawn by GDI+. Work that finished after the
  // last frame would call into the screen that is gone, so it is dropped.
  disposeScreen();
  // The queue is emptied after the bundle has gone, so that anything posted up to then is dropped
  // too.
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
  ui_.runPending();
  tickClocks(HostFrameClock::Clock::now());
  if (takeRedrawRequest()) render();
}

void Win32Platform::render() {
  RECT client{};
  GetClientRect(view_, &client);
  if (!buffer_.resize(client.right - client.left, client.bottom - client.top)) return;
  {
    // The inner block ends the GDI+ objects before the buffer's device context is used for the
    // window.
    Gdiplus::Graphics graphics(buffer_.dc());
    graphics.Clear(Gdiplus::Color(255, 0, 0, 0));
    GdiplusCanvas canvas(graphics, scale_, fonts_);
    // The screen is laid out in logical units: 1920 pixels at scale 1.5 are 1280.
    if (screen()) screen()->paint(canvas, {buffer_.width() / scale_, buffer_.height() / scale_});
  }
  InvalidateRect(view_, nullptr, FALSE);
  UpdateWindow(view_);
  if (nextFrame_) {
    // Moved out and cleared before the call, so the callback may set another for the next picture.
    auto callback = std::move(nextFrame_);
    nextFrame_ = nullptr;
    callback();
  }
}
