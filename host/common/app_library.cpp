#include "host/common/app_library.h"

#include <system_error>

#include "host/common/library_file_check.h"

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
  // Checked first: the loader would wait for ever on a FIFO and map a file
  // cut short, which ends the program with a bus error.
  std::string why = libraryFileProblem(file);
  if (!why.empty() || !library_.open(file, why)) {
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
