// The application's read-only files, shipped in the data folder.
#pragma once

#include <functional>
#include <string>

#include "toolkit/image.h"

namespace toolkit {

class AssetBundle {
 public:
  using ImageDone = std::function<void(ImagePtr image)>;

  virtual ~AssetBundle() = default;
  // Reads and decodes off the UI thread; `done` runs later on the UI thread,
  // one completion at a time, with nullptr when the file is missing or is
  // not an image.
  virtual void loadImage(const std::string& path, ImageDone done) = 0;
  // "file://" address of a file of the bundle (which need not exist), with
  // every character that needs it percent-encoded.
  virtual std::string fileUrl(const std::string& path) const = 0;
};

}  // namespace toolkit
