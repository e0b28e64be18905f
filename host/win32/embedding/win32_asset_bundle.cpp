#include "host/win32/embedding/win32_asset_bundle.h"

#include <memory>

#include "host/common/bundle_path.h"
#include "host/common/file_url.h"
#include "host/common/image_file_check.h"
#include "host/win32/embedding/gdiplus_image.h"

namespace {

// UTF-8, whatever the system's code page, with the system's separators.
std::string shown(const std::filesystem::path& file) {
  const std::u8string text = std::filesystem::path(file).make_preferred().u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

Win32AssetBundle::Win32AssetBundle(std::filesystem::path dataDir, UiTaskQueue& ui, toolkit::Console& console,
                                   AssetFileReader reader)
    : dataDir_(std::move(dataDir)), ui_(ui), console_(console), reader_(std::move(reader)), worker_([this] {
        work();
      }) {}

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
    jobs_.push_back({path, std::move(file), std::move(done)});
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
    // The same checks as every host's: only regular files of a bounded
    // size, and PNG headers that declare a size the game can use.
    std::string bytes, error;
    auto decoded = std::make_shared<DecodedPixels>();
    if (job.file.empty()) {
      error = "the path leaves the data folder";
    } else if (reader_(job.file, kMaxImageFileBytes, bytes, error)) {
      error = imageFileProblem(bytes);
      if (error.empty()) *decoded = decodeImage(bytes, error);
    }
    // The completion owns the pixels, so that one dropped at shut-down
    // still frees them; the console outlives every frame.
    ui_.post([decoded = std::move(decoded), done = std::move(job.done), console = &console_,
              name = job.file.empty() ? job.path : shown(job.file), error] {
      toolkit::ImagePtr image;
      if (!decoded->pixels.empty())
        image = std::make_shared<GdiplusImage>(std::move(*decoded));
      else
        console->print("Cannot load image " + name + ": " + error);
      done(std::move(image));
    });
  }
}

std::string Win32AssetBundle::fileUrl(const std::string& path) const { return ::fileUrl(dataDir_ / path); }
