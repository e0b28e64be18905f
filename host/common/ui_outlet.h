// The way back to the UI thread for work that may outlive whoever started it
// (an opener still running when the game closes): the owner closes the
// outlet when it goes, and answers after that are dropped.
#pragma once

#include <mutex>

#include "host/common/ui_task_queue.h"

class UiOutlet {
 public:
  explicit UiOutlet(UiTaskQueue& ui) : ui_(&ui) {}

  // From any thread.
  void post(UiTaskQueue::Task task) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ui_ != nullptr) ui_->post(std::move(task));
  }

  void close() {
    std::lock_guard<std::mutex> lock(mutex_);
    ui_ = nullptr;
  }

 private:
  std::mutex mutex_;
  UiTaskQueue* ui_;
};
