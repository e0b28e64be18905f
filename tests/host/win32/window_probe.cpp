// Finds the game's main window the way Windows sees it, for the Wine tests:
//   window_probe bounds   prints "left top width height" of the window
//   window_probe close    asks it to close, as its close button does
//   window_probe recolour tells it the colour scheme changed
// Exit code 1 when there is no such window.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  // Physical pixels, as the game (which is DPI aware) creates them.
  using SetAwareness = BOOL(WINAPI*)(HANDLE);
  if (auto set = reinterpret_cast<SetAwareness>(
          reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"User32.dll"), "SetProcessDpiAwarenessContext"))))
    set(reinterpret_cast<HANDLE>(-4));  // per monitor, version 2
  else
    SetProcessDPIAware();
  HWND window = FindWindowW(L"BRELO_CHESS_WINDOW", L"Brelo Chess");
  if (window == nullptr) return 1;
  if (argc > 1 && std::wcscmp(argv[1], L"close") == 0) return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
  if (argc > 1 && std::wcscmp(argv[1], L"recolour") == 0)
    return PostMessageW(window, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0) ? 0 : 1;
  RECT r{};
  GetWindowRect(window, &r);
  std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
  return 0;
}
