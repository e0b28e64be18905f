#include "host/win32/embedding/win32_asset_bundle.h"

#include <memory>

#include "host/common/bundle_path.h"
#include "host/common/file_url.h"
#include "host/win32/embedding/gdiplus_image.h"

Win32AssetBundle::Win32AssetBundle(std::filesystem::path dataDir, UiTaskQueue& ui)
    : dataDir_(std::move(dataDir)), ui_(ui), worker_([this] { work(); }) {}

Win32AssetBundle::~Win32AssetBundle() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void Win32AssetBundle::loadImage(const std::string& path, ImageDone done) {
  std::filesystem::path file = bundleFile(dataDir_, path);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back({std::move(file), std::move(done)});
  }
  wake_.notify_one();
}

void Win32AssetBundle::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Owned by the completion, so that a completion dropped at shut-down
    // still frees it.
    auto decoded = std::make_shared<DecodedPixels>(decodeImageFile(job.file));
    ui_.post([decoded = std::move(decoded), done = std::move(job.done)] {
      toolkit::ImagePtr image;
      if (!decoded->pixels.empty()) image = std::make_shared<GdiplusImage>(std::move(*decoded));
      done(std::move(image));
    });
  }
}

std::string Win32AssetBundle::fileUrl(const std::string& path) const { return ::fileUrl(dataDir_ / path); }
