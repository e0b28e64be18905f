#include "host/win32/embedding/message_loop.h"

#include <windows.h>

#include <vector>

#include "host/win32/embedding/frame_pacer.h"

int runMessageLoop() {
  std::vector<HANDLE> waits;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // A frame may end a view's pacer, or make one: the list is read afresh.
    const std::vector<FramePacer*>& pacers = FramePacer::onThisThread();
    bool ran = false;
    for (std::size_t i = 0; i < pacers.size(); ++i) ran = pacers[i]->runIfDue() || ran;
    // What came during the frames goes first.
    if (ran) continue;
    waits.clear();
    for (FramePacer* pacer : pacers)
      if (pacer->active() && waits.size() < MAXIMUM_WAIT_OBJECTS - 1) waits.push_back(pacer->timer());
    MsgWaitForMultipleObjectsEx(static_cast<DWORD>(waits.size()), waits.data(), INFINITE, QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  }
}
