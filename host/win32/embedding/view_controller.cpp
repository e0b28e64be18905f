#include "host/win32/embedding/view_controller.h"

#include <cmath>
#include <cstdio>

ViewController::ViewController(int width, int height, const Project& project)
    : engine_(std::make_unique<Engine>(project)) {
  std::string error;
  if (!engine_->load(error)) {
    std::fprintf(stderr, "brelo_chess: %s\n", error.c_str());
    engine_.reset();
    return;
  }
  view_ = std::make_unique<View>(width, height, project.assets, engine_->messenger(), engine_->urlLauncher());
  const char* failure = !view_->ready()                    ? "cannot draw in the window"
                        : !engine_->run(view_->platform()) ? "the application did not start"
                                                           : nullptr;
  if (failure != nullptr) {
    std::fprintf(stderr, "brelo_chess: %s\n", failure);
    view_.reset();
    engine_.reset();
  }
}

ViewController::~ViewController() {
  // The view's screen is the application's code: it goes before the engine
  // unloads the library.
  if (engine_) engine_->stop();
  view_.reset();
  engine_.reset();
}

std::optional<LRESULT> ViewController::handleTopLevelWindowProc(HWND window, UINT message, WPARAM, LPARAM lparam) {
  // The window is kept at least as large as the screen's smallest drawing
  // area, with the frame around it.
  if (message == WM_GETMINMAXINFO && view_ && view_->ready()) {
    const toolkit::Size least = view_->platform().minimumPixels();
    if (least.width > 0 && least.height > 0) {
      RECT frame{0, 0, static_cast<LONG>(std::ceil(least.width)), static_cast<LONG>(std::ceil(least.height))};
      AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
      auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
      limits->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
      return 0;
    }
  }
  // The view follows size and DPI through its own messages; a new colour
  // scheme or system setting only needs a new picture. The system's modal
  // loops take the thread from the message loop, and the frames with it.
  if (!view_) return std::nullopt;
  switch (message) {
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
      view_->platform().requestRedraw();
      break;
    case WM_ENTERSIZEMOVE:
    case WM_ENTERMENULOOP:
      view_->setModalLoop(true);
      break;
    case WM_EXITSIZEMOVE:
    case WM_EXITMENULOOP:
      view_->setModalLoop(false);
      break;
  }
  return std::nullopt;
}

void ViewController::forceRedraw() {
  if (view_) view_->platform().render();
}

void ViewController::setNextFrameCallback(std::function<void()> callback) {
  if (view_) view_->platform().setNextFrameCallback(std::move(callback));
}
