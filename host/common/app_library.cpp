#include "host/common/app_library.h"

#include <system_error>

namespace {

// UTF-8 on every platform, whatever the system's code page.
std::string shown(const std::filesystem::path& file) {
  const std::u8string text = file.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

bool AppLibrary::load(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    error = "the application library " + shown(file) + " is missing";
    return false;
  }
  std::string why;
  if (!library_.open(file, why)) {
    error = "cannot load the application library " + shown(file) + ": " + why;
    return false;
  }
  entry_ = reinterpret_cast<toolkit::AppEntry>(library_.symbol(toolkit::kAppEntryName));
  if (entry_ == nullptr) {
    error = "the application library " + shown(file) + " lacks its entry " + toolkit::kAppEntryName;
    return false;
  }
  return true;
}
