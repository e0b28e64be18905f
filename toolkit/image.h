// A decoded image, ready to be drawn by the canvas that belongs to the same
// platform.
#pragma once

#include <memory>

namespace toolkit {

class Image {
 public:
  virtual ~Image() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
};

using ImagePtr = std::shared_ptr<const Image>;

}  // namespace toolkit
