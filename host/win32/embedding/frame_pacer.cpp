/*
 * Posts a message to a window at the display's pace from a thread of its own. While frames are
 * wanted the thread waits on a timer, otherwise on an event that wakes it; the stop event ends
 * either wait.
 */
#include "host/win32/embedding/frame_pacer.h"

#include <mmsystem.h>

#include <algorithm>

namespace {

// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, Windows 10 1803 and later.
constexpr DWORD kHighResolutionTimer = 0x00000002;
constexpr int kDefaultRefreshRate = 60;

}  // namespace

std::chrono::microseconds FramePacer::displayPeriod(HWND window) {
  MONITORINFOEXW monitor{};
  monitor.cbSize = sizeof monitor;
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  int rate = kDefaultRefreshRate;
  // Windows reports 0 or 1 for the hardware's default rate, which says nothing about the real one,
  // so 60 stays and gives 16666 microseconds.
  if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor) &&
      EnumDisplaySettingsW(monitor.szDevice, ENUM_CURRENT_SETTINGS, &mode) && mode.dmDisplayFrequency > 1)
    rate = static_cast<int>(mode.dmDisplayFrequency);
  return std::chrono::microseconds(1'000'000 / rate);
}

FramePacer::FramePacer(HWND window, UINT message, std::chrono::microseconds period)
    : window_(window),
      message_(message),
      period_(period),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
  timer_ = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
  if (timer_ == nullptr) {
    // Older systems: a plain timer, with the system tick made fine enough.
    timer_ = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    timeBeginPeriod(1);
    coarseTimer_ = true;
  }
  // Started last, because run uses the handles made above; the destructor likewise joins it before
  // closing them.
  thread_ = std::thread([this] { run(); });
}

FramePacer::~FramePacer() {
  SetEvent(stop_);
  thread_.join();
  if (coarseTimer_) timeEndPeriod(1);
  CloseHandle(timer_);
  CloseHandle(wake_);
  CloseHandle(stop_);
}

void FramePacer::run() {
  using Clock = std::chrono::steady_clock;
  auto next = Clock::now();
  bool resting = true;
  const HANDLE waits[] = {stop_, timer_};
  const HANDLE rest[] = {stop_, wake_};
  for (;;) {
    if (!active_) {
      resting = true;
      // stop_ has index 0, so only wake_ continues the loop; a failed wait ends the thread too.
      if (WaitForMultipleObjects(2, rest, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return;
      continue;
    }
    const auto now = Clock::now();
    if (resting) {
      resting = false;
      // The first frame after a rest is due at once, not by the old schedule.
      next = now;
    } else {
      next += period_;
      if (next < now - period_) next = now;  // after a stall, do not race to catch up
    }
    // Relative due time, in 100 ns units.
    LARGE_INTEGER due;
    // A negative value means a relative time, so 16 ms becomes -160000. A time already past
    // becomes -1, since zero or more would be read as an absolute date.
    due.QuadPart =
        -std::max<long long>(1, std::chrono::duration_cast<std::chrono::nanoseconds>(next - now).count() / 100);
    SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE);
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return;
    // Posts only when the flag was clear, so ticks do not pile up in the queue while it stays set.
    if (!waiting_.exchange(true)) PostMessageW(window_, message_, 0, 0);
  }
}
