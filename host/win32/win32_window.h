// A top-level window with one child content window that fills its client
// area. It follows the monitor's DPI and the user's app theme; derived
// windows add their content through the creation and destruction hooks.
#pragma once

#include <windows.h>

#include <string>

#include "host/win32/window_bounds.h"

class Win32Window {
 public:
  Win32Window() { ++liveWindows_; }
  virtual ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Creates the window hidden, at `origin` with `size` in logical pixels on
  // the monitor nearest to `origin`, and runs the creation hook. False when
  // the window or its content cannot be made.
  bool create(const std::wstring& title, WindowPoint origin, WindowSize size);
  // Runs the destruction hook and destroys the window if it still exists.
  void destroy();

  // Makes `content` the child that fills the client area, with the focus.
  void setChildContent(HWND content);
  // Closing the window then ends the message loop.
  void setQuitOnClose(bool quitOnClose) { quitOnClose_ = quitOnClose; }

  HWND handle() const { return window_; }
  RECT clientArea() const;

 protected:
  virtual LRESULT messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  virtual bool onCreate() { return true; }
  virtual void onDestroy() {}

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static Win32Window* fromHandle(HWND window);
  static const wchar_t* registerWindowClass();
  static void unregisterWindowClass();

  HWND window_ = nullptr;
  HWND child_ = nullptr;
  bool quitOnClose_ = false;

  static inline int liveWindows_ = 0;
  static inline bool classRegistered_ = false;
};
