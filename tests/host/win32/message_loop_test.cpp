// The message loop runs a view's frames between messages: whatever waits in
// the queue goes before the next frame, however long a frame takes, and a
// pacer at rest runs none.
#include "host/win32/embedding/message_loop.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>

#include "host/win32/embedding/frame_pacer.h"

namespace {

constexpr UINT kWork = WM_APP + 7;

// A hidden window that writes down the work it is handed.
class Recorder {
 public:
  Recorder() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
      auto* self = reinterpret_cast<Recorder*>(GetWindowLongPtrW(window, GWLP_USERDATA));
      if (message == kWork && self != nullptr) {
        self->log += 'm';
        if (self->onWork) self->onWork();
        return 0;
      }
      return DefWindowProcW(window, message, wparam, lparam);
    };
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"BRELO_LOOP_TEST";
    RegisterClassW(&windowClass);
    window = CreateWindowExW(0, L"BRELO_LOOP_TEST", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~Recorder() { DestroyWindow(window); }

  HWND window;
  std::string log;
  std::function<void()> onWork;
};

TEST(MessageLoop, WhatWaitsInTheQueueGoesBeforeTheNextFrameEvenWhenFramesAreSlow) {
  Recorder recorder;
  ASSERT_NE(recorder.window, nullptr);
  int frames = 0;
  FramePacer pacer(std::chrono::milliseconds(5), [&] {
    recorder.log += 'F';
    if (++frames == 4) return PostQuitMessage(3);
    // Work that arrives during a frame which takes longer than the period,
    // as a slow paint does.
    PostMessageW(recorder.window, kWork, 0, 0);
    PostMessageW(recorder.window, kWork, 0, 0);
    Sleep(20);
  });
  pacer.setActive(true);
  EXPECT_EQ(runMessageLoop(), 3);
  EXPECT_EQ(recorder.log, "FmmFmmFmmF");
}

TEST(MessageLoop, APacerAtRestRunsNoFrameUntilItIsWantedAgain) {
  Recorder recorder;
  ASSERT_NE(recorder.window, nullptr);
  FramePacer pacer(std::chrono::milliseconds(5), [&] {
    recorder.log += 'F';
    PostQuitMessage(0);
  });
  // The pacer rests: only the work runs, and it wakes the pacer.
  recorder.onWork = [&] { pacer.setActive(true); };
  PostMessageW(recorder.window, kWork, 0, 0);
  EXPECT_EQ(runMessageLoop(), 0);
  EXPECT_EQ(recorder.log, "mF");
}

}  // namespace
