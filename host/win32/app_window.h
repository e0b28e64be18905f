// The game's main window: its content is the engine's view, which runs the
// application from the project.
#pragma once

#include <memory>

#include "host/win32/embedding/project.h"
#include "host/win32/embedding/view_controller.h"
#include "host/win32/win32_window.h"

class AppWindow : public Win32Window {
 public:
  explicit AppWindow(Project project) : project_(std::move(project)) {}
  ~AppWindow() override { destroy(); }

 protected:
  LRESULT messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
  bool onCreate() override;
  void onDestroy() override;

 private:
  Project project_;
  std::unique_ptr<ViewController> controller_;
};
