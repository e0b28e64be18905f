/*
 * Chooses folders from values the caller passes in; a missing, empty or relative path gives way to
 * the next choice, and without an absolute home the result may be empty. Nothing is created here,
 * and only the documents rule looks at the disk.
 */
#include "host/sdl/xdg_folders.h"

#include <system_error>

namespace {

std::filesystem::path absolute(const std::string& path) {
  std::filesystem::path out(path);
  return out.is_absolute() ? out : std::filesystem::path();
}

}  // namespace

std::filesystem::path stateFolderFrom(const char* xdgStateHome, const char* home) {
  if (xdgStateHome != nullptr)
    if (auto xdg = absolute(xdgStateHome); !xdg.empty()) return xdg / kStateFolderName;
  if (home != nullptr)
    if (auto base = absolute(home); !base.empty()) return base / ".local" / "state" / kStateFolderName;
  return {};
}

std::filesystem::path documentsFolderFrom(const std::string& xdgUserDirOutput, const char* home) {
  const std::filesystem::path base = home != nullptr ? absolute(home) : std::filesystem::path();
  std::string printed = xdgUserDirOutput;
  if (!printed.empty() && printed.back() == '\n') printed.pop_back();
  // The explicit length 2 keeps the NUL in the search set. One closing newline is already gone, so
  // "/a\n" passes while "/a\n/b" does not.
  const bool onePath = printed.find_first_of(std::string("\n\0", 2)) == std::string::npos;
  const std::filesystem::path folder = onePath ? absolute(printed) : std::filesystem::path();
  std::error_code ec;
  // Compares the folders themselves, not their spelling, so a link to home counts as home.
  const bool isHome = !base.empty() && std::filesystem::equivalent(folder, base, ec);
  if (!folder.empty() && std::filesystem::is_directory(folder, ec) && !isHome) return folder;
  return base.empty() ? base : base / "Documents";
}
