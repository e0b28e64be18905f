#include "host/win32/embedding/frame_pacer.h"

#include <mmsystem.h>

#include <algorithm>

namespace {

// Windows 10 1803 and later; not named by every SDK.
constexpr DWORD kHighResolutionTimer = 0x00000002;
constexpr int kDefaultRefreshRate = 60;

std::vector<FramePacer*>& threadPacers() {
  thread_local std::vector<FramePacer*> pacers;
  return pacers;
}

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

const std::vector<FramePacer*>& FramePacer::onThisThread() { return threadPacers(); }

FramePacer::FramePacer(std::chrono::microseconds period, std::function<void()> frame)
    : period_(period), frame_(std::move(frame)) {
  // Manual reset: the loop's wait leaves it signalled, and runIfDue sees it.
  timer_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_MANUAL_RESET | kHighResolutionTimer,
                                  TIMER_ALL_ACCESS);
  if (timer_ == nullptr) {
    // Older systems: a plain timer, with the system tick made fine enough.
    timer_ = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    timeBeginPeriod(1);
    coarseTimer_ = true;
  }
  threadPacers().push_back(this);
}

FramePacer::~FramePacer() {
  auto& pacers = threadPacers();
  pacers.erase(std::remove(pacers.begin(), pacers.end(), this), pacers.end());
  if (timer_ != nullptr) {
    CancelWaitableTimer(timer_);
    CloseHandle(timer_);
  }
  if (coarseTimer_) timeEndPeriod(1);
}

void FramePacer::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  if (active) {
    next_ = Clock::now();
    dueNow_ = true;
  } else {
    dueNow_ = false;
    CancelWaitableTimer(timer_);
  }
}

void FramePacer::schedule(Clock::time_point at) {
  // Relative due time, in 100 ns units; setting it also clears the signal.
  const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(at - Clock::now()).count() / 100;
  LARGE_INTEGER due;
  due.QuadPart = -std::max<long long>(1, wait);
  SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE);
}

bool FramePacer::runIfDue() {
  if (!active_) return false;
  if (!dueNow_ && WaitForSingleObject(timer_, 0) != WAIT_OBJECT_0) return false;
  dueNow_ = false;
  const auto now = Clock::now();
  next_ += period_;
  if (next_ < now - period_) next_ = now;  // after a stall, do not race to catch up
  schedule(next_);
  frame_();
  return true;
}
