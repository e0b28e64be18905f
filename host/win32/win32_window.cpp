/*
 * Ties a native top-level window to a C++ object and routes its messages there. create() hands the
 * object to CreateWindowW, windowProc stores it in the window's user data at WM_NCCREATE, and
 * later messages reach messageHandler() until WM_DESTROY clears that link. The objects share one
 * window class, registered on first use, and a count of live objects that tells destroy() when to
 * call unregisterWindowClass().
 */
#include "host/win32/win32_window.h"

#include <dwmapi.h>

#include <cwchar>

#include "host/win32/embedding/monitor_dpi.h"
#include "host/win32/theme.h"

namespace {

constexpr wchar_t kWindowClass[] = L"BRELO_CHESS_WINDOW";
constexpr int kAppIcon = 101;

// Scales the frame and title bar with the DPI on systems that have the call
// (Windows 10 1607 and later); older ones skip it.
void enableNonClientDpiScaling(HWND window) {
  HMODULE user32 = GetModuleHandleW(L"User32.dll");
  if (user32 == nullptr) return;
  using Enable = BOOL(WINAPI*)(HWND);
  // Looked up at run time, because a direct import would keep the program from starting on systems
  // without the call.
  auto enable = reinterpret_cast<Enable>(reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
  if (enable != nullptr) enable(window);
}

}  // namespace

// The count drops first so that destroy() sees zero for the last object. The derived part is
// already gone here, so the base onDestroy() runs; a derived class that needs its own hook must
// call destroy() in its own destructor.
Win32Window::~Win32Window() {
  --liveWindows_;
  destroy();
}

const wchar_t* Win32Window::registerWindowClass() {
  if (!classRegistered_) {
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(kAppIcon));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    // A failed registration leaves the flag false, so the next create() tries again.
    classRegistered_ = RegisterClassW(&windowClass) != 0;
  }
  return kWindowClass;
}

void Win32Window::unregisterWindowClass() {
  if (!classRegistered_) return;
  UnregisterClassW(kWindowClass, GetModuleHandleW(nullptr));
  classRegistered_ = false;
}

bool Win32Window::create(const std::wstring& title, WindowPoint origin, WindowSize size) {
  destroy();
  const wchar_t* windowClass = registerWindowClass();
  const HMONITOR monitor = MonitorFromPoint({origin.x, origin.y}, MONITOR_DEFAULTTONEAREST);
  // At 144 DPI the scale is 1.5, so a width of 1280 becomes 1920 physical pixels.
  const WindowBounds bounds = scaleToDpi(origin, size, monitorDpi(monitor));
  HWND window = CreateWindowW(windowClass, title.c_str(), WS_OVERLAPPEDWINDOW, bounds.origin.x, bounds.origin.y,
                              bounds.size.width, bounds.size.height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (window == nullptr) return false;
  applyTheme(window);
  return onCreate();
}

// DestroyWindow sends WM_DESTROY before it returns, and that handler calls destroy() again. An
// onDestroy() override must therefore cope with repeated runs, and with having no window, since
// create() also starts here.
void Win32Window::destroy() {
  onDestroy();
  if (window_ != nullptr) {
    DestroyWindow(window_);
    window_ = nullptr;
  }
  if (liveWindows_ == 0) unregisterWindowClass();
}

Win32Window* Win32Window::fromHandle(HWND window) {
  return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK Win32Window::windowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* created = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* self = static_cast<Win32Window*>(created->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    enableNonClientDpiScaling(window);
    // Set here because CreateWindowW has not returned yet, and messages sent during creation may
    // already need the handle.
    self->window_ = window;
    return DefWindowProcW(window, message, wparam, lparam);
  }
  if (Win32Window* self = fromHandle(window)) return self->messageHandler(window, message, wparam, lparam);
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DESTROY:
      // The system destroys the window itself; only the content goes here.
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      // Cleared before destroy() so that DestroyWindow is not called again for a window already on
      // its way out.
      window_ = nullptr;
      destroy();
      if (quitOnClose_) PostQuitMessage(0);
      return 0;
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      // The suggested rectangle is already in physical pixels for the new DPI, so it is not scaled
      // again.
      SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SIZE: {
      const RECT client = clientArea();
      if (child_ != nullptr)
        MoveWindow(child_, client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
      return 0;
    }
    case WM_ACTIVATE:
      if (child_ != nullptr) SetFocus(child_);
      return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
      applyTheme(window);
      return 0;
    case WM_SETTINGCHANGE:
      // Switching between light and dark apps announces itself this way.
      if (lparam != 0 && std::wcscmp(reinterpret_cast<const wchar_t*>(lparam), L"ImmersiveColorSet") == 0)
        applyTheme(window);
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void Win32Window::setChildContent(HWND content) {
  child_ = content;
  const LONG_PTR style = GetWindowLongPtrW(content, GWL_STYLE);
  // SetParent does not change these styles itself, so the popup bit has to give way to the child
  // bit first.
  SetWindowLongPtrW(content, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_POPUP)) | WS_CHILD | WS_VISIBLE);
  SetParent(content, window_);
  const RECT client = clientArea();
  MoveWindow(content, client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
  SetFocus(content);
}

RECT Win32Window::clientArea() const {
  RECT client{};
  if (window_ != nullptr) GetClientRect(window_, &client);
  return client;
}
