/*
 * Finds the DPI by the most exact means the system offers. windowDpi falls back to monitorDpi,
 * that to desktopDpi, and that to kDefaultDpi, so the result is never zero.
 */
#include "host/win32/embedding/monitor_dpi.h"

namespace {

// Looking functions up at run time lets the program start on a Windows that lacks them. A library
// loaded here is not freed, so the pointer stays valid.
template <typename Function>
Function lookUp(const wchar_t* library, const char* name) {
  HMODULE module = GetModuleHandleW(library);
  if (module == nullptr) module = LoadLibraryW(library);
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

unsigned desktopDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<unsigned>(dpi) : kDefaultDpi;
}

}  // namespace

unsigned monitorDpi(HMONITOR monitor) {
  // MDT_EFFECTIVE_DPI is 0.
  using GetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  static const auto getDpiForMonitor = lookUp<GetDpiForMonitor>(L"Shcore.dll", "GetDpiForMonitor");
  UINT x = 0, y = 0;
  if (monitor != nullptr && getDpiForMonitor != nullptr && SUCCEEDED(getDpiForMonitor(monitor, 0, &x, &y)) && x > 0)
    return x;
  return desktopDpi();
}

unsigned windowDpi(HWND window) {
  using GetDpiForWindow = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = lookUp<GetDpiForWindow>(L"User32.dll", "GetDpiForWindow");
  if (getDpiForWindow != nullptr)
    if (const UINT dpi = getDpiForWindow(window); dpi > 0) return dpi;
  // The nearest monitor serves a window that lies outside them all.
  return monitorDpi(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}
