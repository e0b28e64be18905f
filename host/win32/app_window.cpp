/*
 * Puts the view controller's view inside the main window. Creation builds the controller at the
 * client area's size and registers the web link plug-in before the view becomes the window's
 * content. Later messages go to the controller first, and to the base class when it gives no
 * result.
 */
#include "host/win32/app_window.h"

#include <cstdio>

#include "host/win32/web_link_plugin/web_link_plugin.h"

bool AppWindow::onCreate() {
  if (!Win32Window::onCreate()) return false;
  const RECT frame = clientArea();
  controller_ = std::make_unique<ViewController>(frame.right - frame.left, frame.bottom - frame.top, project_);
  if (!controller_->engine() || !controller_->view()) {
    std::fputs("Failed to create view controller.\n", stderr);
    return false;
  }
  registerWebLinkPlugin(controller_->engine()->registrarForPlugin(kWebLinkPluginName));
  setChildContent(controller_->view()->handle());
  // The window appears with the application's first picture, not before.
  controller_->setNextFrameCallback([this] { ShowWindow(handle(), SW_SHOWNORMAL); });
  // Comes after the callback is set, so that the frame it brings about can show the window.
  controller_->forceRedraw();
  return true;
}

void AppWindow::onDestroy() {
  // The pointer is already null while the controller is being deleted, so messages arriving
  // meanwhile skip it in messageHandler.
  controller_.reset();
  Win32Window::onDestroy();
}

LRESULT AppWindow::messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (controller_) {
    if (std::optional<LRESULT> result = controller_->handleTopLevelWindowProc(window, message, wparam, lparam))
      return *result;
  }
  if (message == WM_FONTCHANGE && controller_ && controller_->engine()) controller_->engine()->reloadSystemFonts();
  return Win32Window::messageHandler(window, message, wparam, lparam);
}
