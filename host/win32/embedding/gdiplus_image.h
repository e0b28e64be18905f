// A decoded image: premultiplied 32-bit pixels that GDI+ draws from, so
// that smooth scaling never pulls colour out of transparent edges.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/image.h"

struct DecodedPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // premultiplied ARGB, rows top down
};

// Decodes the first frame of an image file's bytes; empty pixels, with
// `error` saying why, when they are not an image. Safe on any thread once
// GDI+ runs.
DecodedPixels decodeImage(std::string_view bytes, std::string& error);

class GdiplusImage : public toolkit::Image {
 public:
  explicit GdiplusImage(DecodedPixels decoded)
      : decoded_(std::move(decoded)),
        bitmap_(std::make_unique<Gdiplus::Bitmap>(decoded_.width, decoded_.height, decoded_.width * 4,
                                                  PixelFormat32bppPARGB,
                                                  reinterpret_cast<BYTE*>(decoded_.pixels.data()))) {}

  int width() const override { return decoded_.width; }
  int height() const override { return decoded_.height; }
  Gdiplus::Bitmap& bitmap() const { return *bitmap_; }

 private:
  DecodedPixels decoded_;
  std::unique_ptr<Gdiplus::Bitmap> bitmap_;  // draws from decoded_'s pixels
};
