// What the host checks of an image file before decoding it: the game's
// images are PNG files, and one that declares more pixels than the game can
// use is refused, since decoding it could take gigabytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr int kMaxImageSide = 4096;
// Larger than any PNG of kMaxImageSide pixels a side needs to be in practice.
inline constexpr std::size_t kMaxImageFileBytes = 64u << 20;

// Why `bytes` must not be decoded, or empty when they may be.
std::string imageFileProblem(std::string_view bytes);
