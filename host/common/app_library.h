// The application library, loaded from the data folder at start-up.
#pragma once

#include <filesystem>
#include <string>

#include "host/common/dynamic_library.h"
#include "toolkit/platform.h"

class AppLibrary {
 public:
  // Loads the library and finds its entry; on failure `error` says why.
  bool load(const std::filesystem::path& file, std::string& error);
  toolkit::AppEntry entry() const { return entry_; }

 private:
  DynamicLibrary library_;
  toolkit::AppEntry entry_ = nullptr;
};
