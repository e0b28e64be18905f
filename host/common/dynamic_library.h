// A shared library opened at run time. The implementation is the
// platform's loader: one source file per platform.
#pragma once

#include <filesystem>
#include <string>

class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // Opens `file` with all its symbols bound now; on failure `error` holds
  // the loader's reason.
  bool open(const std::filesystem::path& file, std::string& error);
  // The address of an exported symbol, or nullptr.
  void* symbol(const char* name) const;

 private:
  void* handle_ = nullptr;
};
