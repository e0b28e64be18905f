// The asset bundle on the data folder: images are read and decoded by GDI+
// on a worker thread and handed to the UI thread ready to draw.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "host/common/ui_task_queue.h"
#include "toolkit/asset_bundle.h"

class Win32AssetBundle : public toolkit::AssetBundle {
 public:
  // GDI+ must run for as long as the bundle and its images live.
  Win32AssetBundle(std::filesystem::path dataDir, UiTaskQueue& ui);
  ~Win32AssetBundle() override;
  Win32AssetBundle(const Win32AssetBundle&) = delete;
  Win32AssetBundle& operator=(const Win32AssetBundle&) = delete;

  void loadImage(const std::string& path, ImageDone done) override;
  std::string fileUrl(const std::string& path) const override;

 private:
  struct Job {
    std::filesystem::path file;
    ImageDone done;
  };

  void work();

  std::filesystem::path dataDir_;
  UiTaskQueue& ui_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};
