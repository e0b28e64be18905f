// The application library, loaded from the data folder at start-up.
#pragma once

#include <filesystem>
#include <string>

#include "toolkit/platform.h"

class AppLibrary {
 public:
  AppLibrary() = default;
  ~AppLibrary();
  AppLibrary(const AppLibrary&) = delete;
  AppLibrary& operator=(const AppLibrary&) = delete;

  // Loads the library and finds its entry; on failure `error` says why.
  bool load(const std::filesystem::path& file, std::string& error);
  toolkit::AppEntry entry() const { return entry_; }

 private:
  void* handle_ = nullptr;
  toolkit::AppEntry entry_ = nullptr;
};
