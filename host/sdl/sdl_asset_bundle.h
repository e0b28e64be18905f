// The asset bundle on the data folder: images are read and decoded on a
// worker thread and turned into textures on the UI thread.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "host/common/ui_task_queue.h"
#include "toolkit/asset_bundle.h"

class SdlAssetBundle : public toolkit::AssetBundle {
 public:
  SdlAssetBundle(std::filesystem::path dataDir, SDL_Renderer* renderer, UiTaskQueue& ui);
  ~SdlAssetBundle() override;
  SdlAssetBundle(const SdlAssetBundle&) = delete;
  SdlAssetBundle& operator=(const SdlAssetBundle&) = delete;

  void loadImage(const std::string& path, ImageDone done) override;
  std::string fileUrl(const std::string& path) const override;

 private:
  struct Job {
    std::filesystem::path file;
    ImageDone done;
  };

  void work();

  std::filesystem::path dataDir_;
  SDL_Renderer* renderer_;
  UiTaskQueue& ui_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};
