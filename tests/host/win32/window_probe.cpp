// Finds the game's main window the way Windows sees it, for the Wine tests:
//   window_probe bounds   prints "left top width height" of the window
//   window_probe close    asks it to close, as its close button does
//   window_probe recolour tells it the colour scheme changed
//   window_probe ping MS  waits up to MS ms for its thread to take a
//                         message, as Windows asks before it calls a
//                         window "not responding"; exit code 2 when not
//   window_probe pings MS  pings it again and again for MS ms; prints
//                         "ping <ms>" for each answer as it comes, the
//                         time its thread took to take the message
//   window_probe size W H gives it a client area of W x H pixels
//   window_probe minimum  prints "W H", the smallest client area it keeps
// Exit code 1 when there is no such window. For the setup's dialogs:
//   window_probe click TITLE ID  presses the button ID of the enabled
//                         window TITLE (a wizard's page, a message box);
//                         exit code 3 when none is there to press
//   window_probe texts TITLE     prints the static texts of the windows
//                         TITLE, one a line
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace {

struct Dialog {
  const wchar_t* title;
  int id;  // the button to press
  HWND found = nullptr;
};

// A wizard's title may end in a space where a page names no step. Read
// without a message, which a busy window would keep waiting.
bool titled(HWND window, const wchar_t* title) {
  wchar_t text[256];
  int length = IsWindowVisible(window) ? InternalGetWindowText(window, text, 256) : 0;
  while (length > 0 && text[length - 1] == L' ') text[--length] = 0;
  return length > 0 && std::wcscmp(text, title) == 0;
}

BOOL CALLBACK findButton(HWND window, LPARAM param) {
  auto* dialog = reinterpret_cast<Dialog*>(param);
  if (!titled(window, dialog->title) || !IsWindowEnabled(window)) return TRUE;
  HWND button = GetDlgItem(window, dialog->id);
  if (button == nullptr || !IsWindowVisible(button) || !IsWindowEnabled(button)) return TRUE;
  dialog->found = window;
  return FALSE;
}

BOOL CALLBACK printText(HWND child, LPARAM) {
  wchar_t kind[32], text[1024];
  DWORD_PTR length = 0;
  // Another program's control tells its text only when asked.
  if (GetClassNameW(child, kind, 32) > 0 && _wcsicmp(kind, L"Static") == 0 &&
      SendMessageTimeoutW(child, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &length) &&
      length > 0) {
    // One line a text, whatever line breaks it holds.
    for (wchar_t* c = text; *c != 0; ++c)
      if (*c == L'\r' || *c == L'\n') *c = L' ';
    std::printf("%ls\n", text);
  }
  return TRUE;
}

BOOL CALLBACK printTexts(HWND window, LPARAM param) {
  if (titled(window, reinterpret_cast<const wchar_t*>(param))) EnumChildWindows(window, printText, 0);
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Physical pixels, as the game (which is DPI aware) creates them.
  using SetAwareness = BOOL(WINAPI*)(HANDLE);
  if (auto set = reinterpret_cast<SetAwareness>(
          reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"User32.dll"), "SetProcessDpiAwarenessContext"))))
    set(reinterpret_cast<HANDLE>(-4));  // per monitor, version 2
  else
    SetProcessDPIAware();
  if (argc > 3 && std::wcscmp(argv[1], L"click") == 0) {
    Dialog dialog{argv[2], static_cast<int>(std::wcstol(argv[3], nullptr, 10))};
    EnumWindows(findButton, reinterpret_cast<LPARAM>(&dialog));
    if (dialog.found == nullptr) return 3;
    // As the button tells its dialog when pressed; a click message would
    // need the dialog to be active.
    return PostMessageW(dialog.found, WM_COMMAND, MAKEWPARAM(dialog.id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(dialog.found, dialog.id)))
               ? 0
               : 1;
  }
  if (argc > 2 && std::wcscmp(argv[1], L"texts") == 0) {
    EnumWindows(printTexts, reinterpret_cast<LPARAM>(argv[2]));
    return 0;
  }
  HWND window = FindWindowW(L"BRELO_CHESS_WINDOW", L"Brelo Chess");
  if (window == nullptr) return 1;
  if (argc > 1 && std::wcscmp(argv[1], L"close") == 0) return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
  if (argc > 1 && std::wcscmp(argv[1], L"recolour") == 0)
    return PostMessageW(window, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0) ? 0 : 1;
  if (argc > 2 && std::wcscmp(argv[1], L"ping") == 0) {
    DWORD_PTR result = 0;
    const UINT ms = static_cast<UINT>(std::wcstoul(argv[2], nullptr, 10));
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, ms, &result) ? 0 : 2;
  }
  if (argc > 2 && std::wcscmp(argv[1], L"pings") == 0) {
    LARGE_INTEGER frequency, start, sent, answered;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const double span = static_cast<double>(std::wcstoul(argv[2], nullptr, 10));
    const auto ms = [&frequency](const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
      return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
    };
    for (;;) {
      QueryPerformanceCounter(&sent);
      if (ms(start, sent) >= span) return 0;
      DWORD_PTR result = 0;
      if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &result)) return 2;
      QueryPerformanceCounter(&answered);
      std::printf("ping %.1f\n", ms(sent, answered));
      std::fflush(stdout);
      Sleep(5);
    }
  }
  if (argc > 1 && std::wcscmp(argv[1], L"minimum") == 0) {
    // The smallest client area the window lets a user drag it to.
    MINMAXINFO limits{};
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    RECT outer{}, client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    std::printf("%ld %ld\n", limits.ptMinTrackSize.x - ((outer.right - outer.left) - client.right),
                limits.ptMinTrackSize.y - ((outer.bottom - outer.top) - client.bottom));
    return 0;
  }
  if (argc > 3 && std::wcscmp(argv[1], L"size") == 0) {
    RECT outer{}, client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    const int w = std::wcstol(argv[2], nullptr, 10) + (outer.right - outer.left) - client.right;
    const int h = std::wcstol(argv[3], nullptr, 10) + (outer.bottom - outer.top) - client.bottom;
    return SetWindowPos(window, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) ? 0 : 1;
  }
  RECT r{};
  GetWindowRect(window, &r);
  std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
  return 0;
}
