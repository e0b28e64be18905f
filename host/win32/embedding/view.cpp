#include "host/win32/embedding/view.h"

#include <windowsx.h>

#include "host/win32/embedding/monitor_dpi.h"

namespace {

constexpr wchar_t kViewClass[] = L"BRELO_CHESS_VIEW";
// Work posted from another thread waits in the engine's messenger.
constexpr UINT kTaskMessage = WM_APP + 2;
// Runs the frames while a modal loop of the system (a move or resize by the
// user, a menu) holds the thread instead of the message loop.
constexpr UINT_PTR kModalFrameTimer = 1;
// Not named by every SDK: Windows 10 1703 tells children of a DPI change.
constexpr UINT kDpiChangedAfterParent = 0x02E3;

const wchar_t* viewClass() {
  static const bool registered = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kViewClass;
    return RegisterClassW(&windowClass) != 0;
  }();
  return registered ? kViewClass : nullptr;
}

}  // namespace

View::View(int width, int height, const std::filesystem::path& assets, UiTaskQueue& ui, toolkit::UrlLauncher& links)
    : ui_(ui) {
  if (!gdiplus_.started() || viewClass() == nullptr) return;
  window_ = CreateWindowExW(0, kViewClass, L"", WS_POPUP | WS_CLIPSIBLINGS, 0, 0, width, height, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  if (window_ == nullptr) return;
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(windowProc));
  platform_ = std::make_unique<Win32Platform>(window_, assets, ui, links);
  pacer_ = std::make_unique<FramePacer>(FramePacer::displayPeriod(window_), [this] {
    platform_->frame();
    pacer_->setActive(platform_->wantsFrames());
  });
  ui_.setWake([window = window_] { PostMessageW(window, kTaskMessage, 0, 0); });
  platform_->onFramesWanted([pacer = pacer_.get()] { pacer->setActive(true); });
}

View::~View() {
  ui_.setWake({});
  if (platform_) platform_->onFramesWanted({});
  pacer_.reset();
  platform_.reset();
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void View::setModalLoop(bool running) {
  if (window_ == nullptr) return;
  if (running)
    SetTimer(window_, kModalFrameTimer, USER_TIMER_MINIMUM, nullptr);
  else
    KillTimer(window_, kModalFrameTimer);
}

LRESULT CALLBACK View::windowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<View*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr || !self->platform_) return DefWindowProcW(window, message, wparam, lparam);
  const LRESULT result = self->handle(message, wparam, lparam);
  // Any message may have started or ended the application's need for frames.
  if (self->pacer_) self->pacer_->setActive(self->platform_->wantsFrames());
  return result;
}

void View::pointer(UINT message, int x, int y) {
  switch (message) {
    case WM_LBUTTONDOWN:
      SetCapture(window_);
      platform_->pointerDown(x, y);
      break;
    case WM_MOUSEMOVE:
      platform_->pointerMove(x, y);
      break;
    case WM_LBUTTONUP:
      if (GetCapture() == window_) ReleaseCapture();
      platform_->pointerUp(x, y);
      break;
  }
}

LRESULT View::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_TIMER:
      if (wparam != kModalFrameTimer) break;
      pacer_->runIfDue();
      return 0;
    case kTaskMessage:
      platform_->runTasks();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      platform_->present(dc, paint.rcPaint);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // every pixel is painted from the frame buffer
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (std::optional<toolkit::KeyPress> key = keyPressOf(wparam, lparam)) platform_->key(*key);
      // Alt's keys still reach the system: Alt+F4 closes, Alt+Space opens the window menu.
      if (message == WM_KEYDOWN) return 0;
      break;
    case WM_CHAR:
      // A shortcut's key may come as a character too (the keypad's + of
      // Ctrl+Plus): it is no typing. Ctrl with Alt is AltGr, which types.
      if ((GetKeyState(VK_CONTROL) & 0x8000) != 0 && (GetKeyState(VK_MENU) & 0x8000) == 0) return 0;
      if (std::string text = typed_.add(static_cast<wchar_t>(wparam)); !text.empty()) platform_->text(text);
      return 0;
    case WM_SIZE:
    case kDpiChangedAfterParent:
      platform_->setDpi(windowDpi(window_));
      platform_->requestRedraw();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      pointer(message, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
      return 0;
    case WM_MOUSEWHEEL: {
      // Screen coordinates; a notch is WHEEL_DELTA, positive away from the
      // user (towards the content's start).
      POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      ScreenToClient(window_, &at);
      platform_->pointerWheel(at.x, at.y, -static_cast<double>(GET_WHEEL_DELTA_WPARAM(wparam)) / WHEEL_DELTA);
      return 0;
    }
    case WM_POINTERDOWN:
    case WM_POINTERUPDATE:
    case WM_POINTERUP: {
      // Touch and pen: the primary contact acts as the left button.
      if (!IS_POINTER_PRIMARY_WPARAM(wparam)) return 0;
      POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      ScreenToClient(window_, &at);
      const UINT as = message == WM_POINTERDOWN ? WM_LBUTTONDOWN
                      : message == WM_POINTERUP ? WM_LBUTTONUP
                                                : WM_MOUSEMOVE;
      pointer(as, at.x, at.y);
      return 0;
    }
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}
