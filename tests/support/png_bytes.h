// The start of a PNG file, for tests of image loaders that must refuse a
// picture by its declared size before decoding it.
#pragma once

#include <cstdint>
#include <string>

namespace test_support {

// A PNG signature and IHDR chunk declaring `width` x `height`, nothing after.
inline std::string pngHeader(std::uint32_t width, std::uint32_t height) {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  const auto put32 = [&bytes](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(v >> shift & 0xFF);
  };
  put32(13);
  bytes += "IHDR";
  put32(width);
  put32(height);
  bytes += std::string("\x08\x06\x00\x00\x00", 5);
  put32(0);  // CRC, never reached
  return bytes;
}

}  // namespace test_support
