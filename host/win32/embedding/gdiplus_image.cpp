#include "host/win32/embedding/gdiplus_image.h"

DecodedPixels decodeImageFile(const std::filesystem::path& file) {
  DecodedPixels out;
  if (file.empty()) return out;
  Gdiplus::Bitmap source(file.c_str());
  if (source.GetLastStatus() != Gdiplus::Ok) return out;
  const int width = static_cast<int>(source.GetWidth());
  const int height = static_cast<int>(source.GetHeight());
  if (width <= 0 || height <= 0) return out;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  Gdiplus::Rect all(0, 0, width, height);
  Gdiplus::BitmapData data{};
  data.Width = width;
  data.Height = height;
  data.Stride = width * 4;
  data.PixelFormat = PixelFormat32bppPARGB;
  data.Scan0 = pixels.data();
  if (source.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppPARGB,
                      &data) != Gdiplus::Ok)
    return out;
  source.UnlockBits(&data);
  out.width = width;
  out.height = height;
  out.pixels = std::move(pixels);
  return out;
}
