/*
 * Decodes an image file's bytes through a GDI+ bitmap into pixels the caller owns. The result is
 * filled only after the last step that can fail, so each early return leaves it empty with `error`
 * set.
 */
#include "host/win32/embedding/gdiplus_image.h"

#include <shlwapi.h>

namespace {

std::string statusText(Gdiplus::Status status) {
  switch (status) {
    case Gdiplus::GenericError:
      return "the data is damaged";
    case Gdiplus::InvalidParameter:
      return "invalid image data";
    case Gdiplus::OutOfMemory:
      return "out of memory";
    case Gdiplus::UnknownImageFormat:
      return "unknown image format";
    default:
      return "GDI+ status " + std::to_string(status);
  }
}

}  // namespace

DecodedPixels decodeImage(std::string_view bytes, std::string& error) {
  DecodedPixels out;
  IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  if (stream == nullptr) {
    error = "cannot decode it: out of memory";
    return out;
  }
  Gdiplus::Bitmap source(stream);
  // The bitmap holds its own reference to the stream and may still read from it; this gives up
  // only ours.
  stream->Release();
  const auto failed = [&error, &out](Gdiplus::Status status) {
    error = "cannot decode it: " + statusText(status);
    return out;
  };
  // Reading the status clears it.
  const Gdiplus::Status opened = source.GetLastStatus();
  if (opened != Gdiplus::Ok) return failed(opened);
  const int width = static_cast<int>(source.GetWidth());
  const int height = static_cast<int>(source.GetHeight());
  if (width <= 0 || height <= 0) return failed(Gdiplus::InvalidParameter);
  // The cast comes first so that the product is not an int, which 50000 by 50000 would overflow.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  Gdiplus::Rect all(0, 0, width, height);
  Gdiplus::BitmapData data{};
  data.Width = width;
  data.Height = height;
  data.Stride = width * 4;
  data.PixelFormat = PixelFormat32bppPARGB;
  data.Scan0 = pixels.data();
  // With a user buffer GDI+ converts straight into `pixels`, so `data` must describe it
  // beforehand: four bytes a pixel, a row of 100 taking 400.
  const Gdiplus::Status locked = source.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                                                 PixelFormat32bppPARGB, &data);
  if (locked != Gdiplus::Ok) return failed(locked);
  source.UnlockBits(&data);
  out.width = width;
  out.height = height;
  out.pixels = std::move(pixels);
  return out;
}
