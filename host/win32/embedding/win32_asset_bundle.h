// The asset bundle on the data folder: images are read, checked and decoded
// by GDI+ on a worker thread and handed to the UI thread ready to draw. A
// file that cannot be used leaves its slot empty and is named on the
// console with the reason.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "host/common/asset_file_reader.h"
#include "host/common/ui_task_queue.h"
#include "toolkit/asset_bundle.h"
#include "toolkit/console.h"

class Win32AssetBundle : public toolkit::AssetBundle {
 public:
  // GDI+ must run for as long as the bundle and its images live. `console`
  // receives the fault lines on the UI thread. `reader` is the platform's
  // file reader unless a test puts another in.
  Win32AssetBundle(std::filesystem::path dataDir, UiTaskQueue& ui, toolkit::Console& console,
                   AssetFileReader reader = readAssetFile);
  ~Win32AssetBundle() override;
  Win32AssetBundle(const Win32AssetBundle&) = delete;
  Win32AssetBundle& operator=(const Win32AssetBundle&) = delete;

  void loadImage(const std::string& path, ImageDone done) override;
  std::string fileUrl(const std::string& path) const override;

 private:
  struct Job {
    std::string path;
    std::filesystem::path file;
    ImageDone done;
  };

  void work();

  std::filesystem::path dataDir_;
  UiTaskQueue& ui_;
  toolkit::Console& console_;
  AssetFileReader reader_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};
