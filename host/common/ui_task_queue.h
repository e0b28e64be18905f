// Work handed to the UI thread by other threads; the main loop runs it, one
// task at a time.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

class UiTaskQueue {
 public:
  using Task = std::function<void()>;

  // `wake` is called after each post, on the posting thread, so that a
  // sleeping loop notices.
  explicit UiTaskQueue(std::function<void()> wake = {}) : wake_(std::move(wake)) {}

  // For a loop that exists only after the queue: from then on (and until it
  // sets an empty one) every post calls `wake`.
  void setWake(std::function<void()> wake) {
    std::lock_guard<std::mutex> lock(mutex_);
    wake_ = std::move(wake);
  }

  void post(Task task) {
    std::function<void()> wake;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      tasks_.push_back(std::move(task));
      wake = wake_;
    }
    if (wake) wake();
  }

  // Runs the tasks posted so far; returns how many ran.
  int runPending() {
    int ran = 0;
    for (;;) {
      Task task;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (tasks_.empty()) return ran;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
      ++ran;
    }
  }

  // Drops the tasks posted so far without running them, for shutting down
  // once the code they would call is gone. Their captures are released.
  void discardPending() {
    std::deque<Task> dropped;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      dropped.swap(tasks_);
    }
  }

 private:
  std::mutex mutex_;
  std::deque<Task> tasks_;
  std::function<void()> wake_;
};
