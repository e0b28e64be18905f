// Asset paths are relative to the data folder and never leave it.
#pragma once

#include <filesystem>
#include <string>

// The file of `dataDir` that `path` names, or empty when `path` is absolute
// or climbs out with "..".
inline std::filesystem::path bundleFile(const std::filesystem::path& dataDir, const std::string& path) {
  const std::filesystem::path relative(path);
  if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) return {};
  for (const auto& part : relative)
    if (part == "..") return {};
  return dataDir / relative;
}
