// A decoded image, ready to be drawn by the canvas that belongs to the same
// platform. Images are always held through ImagePtr, so that a recorded
// paint can keep the ones it draws.
#pragma once

#include <memory>

namespace toolkit {

class Image : public std::enable_shared_from_this<Image> {
 public:
  virtual ~Image() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
};

using ImagePtr = std::shared_ptr<const Image>;

}  // namespace toolkit
