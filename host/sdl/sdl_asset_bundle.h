// The asset bundle on the data folder: each image is read on a thread of its
// own, decoded (a few at a time) and handed to the UI thread; its texture is
// made when it is first drawn.
// A file whose read never ends holds up neither the other images nor the end
// of the program. A file that cannot be used leaves its slot empty and is
// named on the console with the reason.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "host/common/asset_file_reader.h"
#include "host/common/ui_task_queue.h"
#include "toolkit/asset_bundle.h"
#include "toolkit/console.h"

class SdlAssetBundle : public toolkit::AssetBundle {
 public:
  // `console` receives the fault lines on the UI thread. `reader` is the
  // platform's file reader unless a test puts another in.
  SdlAssetBundle(std::filesystem::path dataDir, UiTaskQueue& ui, toolkit::Console& console,
                 AssetFileReader reader = readAssetFile);
  // Waits for decodes under way, not for reads.
  ~SdlAssetBundle() override;
  SdlAssetBundle(const SdlAssetBundle&) = delete;
  SdlAssetBundle& operator=(const SdlAssetBundle&) = delete;

  void loadImage(const std::string& path, ImageDone done) override;
  std::string fileUrl(const std::string& path) const override;

 private:
  class Loads;

  std::filesystem::path dataDir_;
  toolkit::Console& console_;
  AssetFileReader reader_;
  // Shared with the loading threads, which may outlive the bundle.
  std::shared_ptr<Loads> loads_;
};
