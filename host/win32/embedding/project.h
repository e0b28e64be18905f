// What the host hands the engine: the paths in its data folder and the
// program's arguments.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/common/data_folder.h"

struct Project {
  std::filesystem::path assets;      // the asset bundle: "assets/images/..." lie below it
  std::filesystem::path appLibrary;  // the application library
  std::vector<std::string> arguments;

  static Project inDataFolder(const std::filesystem::path& data, std::vector<std::string> arguments) {
    return {data, data / kAppLibraryFile, std::move(arguments)};
  }
};
