/*
 * Judges an image by its first 24 bytes, which hold the signature and the declared size, so
 * nothing has to be decoded to refuse it.
 */
#include "host/common/image_file_check.h"

#include <cstdint>

namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// The first byte weighs most: 00 00 10 00 gives 4096. The caller makes sure that four bytes exist
// at `at`.
std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

std::string imageFileProblem(std::string_view bytes) {
  // substr shortens itself to the bytes there are, so an empty or very short file fails here too.
  if (bytes.substr(0, kPngSignature.size()) != kPngSignature) return "not a PNG image";
  // The signature is followed by the IHDR chunk: length 13, type, width, height.
  if (bytes.size() < 24 || bigEndian32(bytes, 8) != 13 || bytes.substr(12, 4) != "IHDR") return "damaged PNG header";
  const std::uint32_t width = bigEndian32(bytes, 16), height = bigEndian32(bytes, 20);
  // Each side is limited by itself: 4096 x 4096 passes, 4097 x 1 does not.
  if (width > kMaxImageSide || height > kMaxImageSide)
    return "declared size " + std::to_string(width) + " x " + std::to_string(height) + " is larger than " +
           std::to_string(kMaxImageSide) + " x " + std::to_string(kMaxImageSide);
  return {};
}
