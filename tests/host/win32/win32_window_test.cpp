// The top-level window follows the system when the DPI changes while it
// runs: it lands exactly on the rectangle the system suggests, wherever that
// lies, and its content still fills it; the view's frames go on in the
// system's modal loops. Real windows: these tests need a display.
#include "host/win32/win32_window.h"

#include <gtest/gtest.h>

#include "host/win32/app_window.h"
#include "host/win32/embedding/view_controller.h"

namespace {

// A window whose content is a plain child, as the game's view is.
class ContentWindow : public Win32Window {
 public:
  ~ContentWindow() override { destroy(); }

 protected:
  bool onCreate() override {
    HWND content = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    if (content == nullptr) return false;
    setChildContent(content);
    return true;
  }
};

// Handles what a change set off (moves, frames), for a moment.
void settle(DWORD milliseconds = 200) {
  const DWORD until = GetTickCount() + milliseconds;
  MSG message;
  while (GetTickCount() < until) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(5);
  }
}

void expectToFollowDpiChanges(Win32Window& window) {
  ShowWindow(window.handle(), SW_SHOWNORMAL);
  settle();
  const struct {
    unsigned dpi;
    RECT suggested;
  } cases[] = {
      {144, {300, 200, 300 + 960, 200 + 540}},
      {192, {517, 123, 517 + 1280, 123 + 720}},
      {96, {40, 600, 40 + 640, 600 + 360}},
      {120, {0, 0, 800, 450}},
  };
  for (const auto& c : cases) {
    RECT suggested = c.suggested;
    SendMessageW(window.handle(), WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi), reinterpret_cast<LPARAM>(&suggested));
    settle();
    RECT now{};
    GetWindowRect(window.handle(), &now);
    EXPECT_EQ(now.left, c.suggested.left) << c.dpi;
    EXPECT_EQ(now.top, c.suggested.top) << c.dpi;
    EXPECT_EQ(now.right, c.suggested.right) << c.dpi;
    EXPECT_EQ(now.bottom, c.suggested.bottom) << c.dpi;
    HWND content = GetWindow(window.handle(), GW_CHILD);
    ASSERT_NE(content, nullptr);
    RECT inside{}, client = window.clientArea();
    GetClientRect(content, &inside);
    EXPECT_EQ(inside.right - inside.left, client.right - client.left) << c.dpi;
    EXPECT_EQ(inside.bottom - inside.top, client.bottom - client.top) << c.dpi;
  }
}

TEST(Win32Window, ADpiChangeMovesTheWindowExactlyOntoTheSuggestedRectangle) {
  ContentWindow window;
  ASSERT_TRUE(window.create(L"brelo_chess DPI test", {10, 10}, {640, 360}));
  expectToFollowDpiChanges(window);
}

// The game's own window, whose view sees every message first.
TEST(Win32Window, TheGamesWindowFollowsADpiChangeToo) {
  AppWindow window(Project::inDataFolder(BRELO_TEST_DATA_FOLDER, {}));
  ASSERT_TRUE(window.create(L"brelo_chess DPI test", {10, 10}, {640, 360}));
  expectToFollowDpiChanges(window);
}

// While the system's modal loop of a move or resize holds the thread, the
// view's frames still run: a plain loop of messages draws them.
TEST(Win32Window, FramesRunDuringTheSystemsModalLoop) {
  ViewController controller(320, 200, Project::inDataFolder(BRELO_TEST_DATA_FOLDER, {}));
  ASSERT_NE(controller.view(), nullptr);
  controller.handleTopLevelWindowProc(nullptr, WM_ENTERSIZEMOVE, 0, 0);
  bool drawn = false;
  controller.setNextFrameCallback([&drawn] { drawn = true; });
  controller.view()->platform().requestRedraw();
  const ULONGLONG until = GetTickCount64() + 10'000;
  MSG message;
  while (!drawn && GetTickCount64() < until) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  EXPECT_TRUE(drawn) << "no frame ran in the modal loop";
  controller.handleTopLevelWindowProc(nullptr, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace
