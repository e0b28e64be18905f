// The toolkit on Win32 for one view window: frames, drawing into a frame
// buffer with GDI+, input in window pixels and the services. The frame
// buffer keeps the last picture: a new paint is recorded and only where it
// differs from the last one is drawn again and put on the window. Runs
// everything on the UI thread, the window's; long work (an engine's search)
// runs on threads of its own and posts its answer.
#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "host/common/host_platform.h"
#include "host/common/host_user_files.h"
#include "host/common/paint_changes.h"
#include "host/common/paint_recording.h"
#include "host/common/ui_task_queue.h"
#include "host/win32/embedding/frame_buffer.h"
#include "host/win32/embedding/gdiplus_fonts.h"
#include "host/win32/embedding/win32_asset_bundle.h"
#include "host/win32/embedding/win32_clipboard.h"

class Win32Platform : public HostPlatform {
 public:
  Win32Platform(HWND view, std::filesystem::path assets, UiTaskQueue& ui, toolkit::UrlLauncher& links);
  ~Win32Platform() override;

  toolkit::AssetBundle& assets() override { return *assets_; }
  toolkit::UrlLauncher& urlLauncher() override { return links_; }
  toolkit::UserFiles& userFiles() override { return files_; }
  toolkit::Clipboard& clipboard() override { return clipboard_; }
  void post(std::function<void()> task) override { ui_.post(std::move(task)); }
  // Closes the top-level window, as its close button does.
  void quit() override { PostMessageW(GetAncestor(view_, GA_ROOT), WM_CLOSE, 0, 0); }
  // A repaint asked for outside the view's own messages (a font or setting
  // change of the main window) starts the frames too.
  void requestRedraw() override {
    HostPlatform::requestRedraw();
    if (framesWanted_) framesWanted_();
  }
  void onFramesWanted(std::function<void()> callback) { framesWanted_ = std::move(callback); }

  // One frame: answers from other threads, the clocks, and a new picture
  // if one was asked for.
  void frame();
  // Answers from other threads, between frames.
  void runTasks() { ui_.runPending(); }
  // Paints the screen, draws into the frame buffer where the picture
  // changed and puts that on the window.
  void render();
  // Copies `area` of the last picture to the window's paint context.
  void present(HDC dc, const RECT& area) const { buffer_.copyTo(dc, area); }
  // The smallest drawing area the screen asks for, in the view's pixels;
  // 0 x 0 when it asks for none.
  toolkit::Size minimumPixels() const {
    const toolkit::Size least = screen() ? screen()->minimumSize() : toolkit::Size{};
    return {least.width * scale_, least.height * scale_};
  }
  // Runs once, after the next picture has been drawn.
  void setNextFrameCallback(std::function<void()> callback) { nextFrame_ = std::move(callback); }
  void setDpi(unsigned dpi);

  // Presses in window pixels.
  void pointerDown(int x, int y) { press(toLogical(x, y)); }
  void pointerMove(int x, int y) { move(toLogical(x, y)); }
  void pointerUp(int x, int y) { release(toLogical(x, y)); }
  void key(const toolkit::KeyPress& press) { keyDown(press); }
  void text(std::string_view typedText) { typed(typedText); }
  // The wheel in window pixels; positive lines towards the content's end.
  void pointerWheel(int x, int y, double lines) { wheel(toLogical(x, y), lines); }

 private:
  toolkit::Point toLogical(int x, int y) const { return {x / scale_, y / scale_}; }
  // Draws `area` of `paint` into the frame buffer, from black.
  void redraw(const PaintRecording& paint, const PixelRect& area);

  HWND view_;
  UiTaskQueue& ui_;
  toolkit::UrlLauncher& links_;
  std::unique_ptr<Win32AssetBundle> assets_;
  HostUserFiles files_;
  Win32Clipboard clipboard_{view_, [this](std::function<void()> task) { post(std::move(task)); }};
  GdiplusFonts fonts_;
  FrameBuffer buffer_;
  // Where a part of the picture is drawn before it goes into buffer_: its
  // own edges are the only clip, which every canvas call meets alike.
  FrameBuffer scratch_;
  // What buffer_ shows, at which scale.
  std::shared_ptr<const PaintRecording> drawn_;
  double drawnScale_ = 0;
  double scale_ = 1.0;
  std::function<void()> nextFrame_;
  std::function<void()> framesWanted_;
};
