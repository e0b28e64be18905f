// Puts the engine in a window: the engine runs the application from the
// project, and its view is the window's content. Without an application
// library the controller has no engine and no view.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>

#include "host/win32/embedding/engine.h"
#include "host/win32/embedding/project.h"
#include "host/win32/embedding/view.h"

class ViewController {
 public:
  // Why a controller has no engine goes to the error stream.
  ViewController(int width, int height, const Project& project);
  ~ViewController();
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  Engine* engine() const { return engine_.get(); }
  View* view() const { return view_.get(); }

  // A message of the top-level window, offered here first: the result when
  // the controller handled it.
  std::optional<LRESULT> handleTopLevelWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  // Draws a new picture now.
  void forceRedraw();
  void setNextFrameCallback(std::function<void()> callback);

 private:
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<View> view_;
};
