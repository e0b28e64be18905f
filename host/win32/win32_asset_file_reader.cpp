/*
 * Reads a whole regular file into memory, checking its size against the limit before any of it is
 * read.
 */
#include "host/common/asset_file_reader.h"
#include "host/common/regular_file.h"

bool readAssetFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes, std::string& error) {
  RegularFile asset;
  if (!asset.open(file, error)) return false;
  if (asset.size() > maxBytes) {
    // Shifting by 20 turns bytes into MiB: 8388608 gives 8.
    error = "larger than " + std::to_string(maxBytes >> 20) + " MiB";
    return false;
  }
  if (!asset.readAt(0, static_cast<std::size_t>(asset.size()), bytes)) {
    error = "cannot read it";
    return false;
  }
  return true;
}
