#include "host/common/app_library.h"

#include <system_error>

bool AppLibrary::load(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    error = "the application library " + file.string() + " is missing";
    return false;
  }
  std::string why;
  if (!library_.open(file, why)) {
    error = "cannot load the application library " + file.string() + ": " + why;
    return false;
  }
  entry_ = reinterpret_cast<toolkit::AppEntry>(library_.symbol(toolkit::kAppEntryName));
  if (entry_ == nullptr) {
    error = "the application library " + file.string() + " lacks its entry " + toolkit::kAppEntryName;
    return false;
  }
  return true;
}
