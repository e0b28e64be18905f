// The engine's view: a child window that shows the application's screen,
// passes presses on to it and runs its frames.
#pragma once

#include <windows.h>

#include <memory>

#include "host/win32/embedding/frame_pacer.h"
#include "host/win32/embedding/gdiplus_session.h"
#include "host/win32/embedding/win32_keys.h"
#include "host/win32/embedding/win32_platform.h"

class View {
 public:
  // A hidden window of `width` × `height` pixels until the host adopts it.
  View(int width, int height, const std::filesystem::path& assets, UiTaskQueue& ui, toolkit::UrlLauncher& links);
  ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // False when the window or its drawing could not be made.
  bool ready() const { return window_ != nullptr && platform_ != nullptr; }
  HWND handle() const { return window_; }
  Win32Platform& platform() { return *platform_; }
  // While a modal loop of the system runs, a timer runs the frames.
  void setModalLoop(bool running);

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
  void pointer(UINT message, int x, int y);

  GdiplusSession gdiplus_;
  UiTaskQueue& ui_;
  HWND window_ = nullptr;
  std::unique_ptr<Win32Platform> platform_;
  std::unique_ptr<FramePacer> pacer_;
  TypedText typed_;
};
