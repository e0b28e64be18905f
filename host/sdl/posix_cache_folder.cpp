#include <cstdlib>

#include "host/common/view_forwarding.h"

// The XDG base directory rule: $XDG_CACHE_HOME when it is an absolute path,
// else ~/.cache.
std::filesystem::path userCacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg != nullptr && std::filesystem::path(xdg).is_absolute()) return xdg;
  const char* home = std::getenv("HOME");
  if (home != nullptr && std::filesystem::path(home).is_absolute()) return std::filesystem::path(home) / ".cache";
  return {};
}
