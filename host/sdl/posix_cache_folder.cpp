/*
 * Chooses the per-user cache folder from the environment and writes text into a freshly created,
 * uniquely named file. The folder is only named here, so it must exist before the file is written;
 * addressToOpen creates it, then renames the finished file into place.
 */
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/common/view_forwarding.h"

// The XDG base directory rule: brelo-chess in $XDG_CACHE_HOME when it is an
// absolute path, else in ~/.cache.
std::filesystem::path userPagesFolder() {
  constexpr const char* kPagesFolder = "brelo-chess";
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg != nullptr && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / kPagesFolder;
  const char* home = std::getenv("HOME");
  if (home != nullptr && std::filesystem::path(home).is_absolute())
    return std::filesystem::path(home) / ".cache" / kPagesFolder;
  return {};
}

std::filesystem::path writeNewFile(const std::filesystem::path& folder, const std::string& stem,
                                   const std::string& text, std::string& error) {
  // The array's size counts the closing null, so one less, 5 for ".part", is the suffix length
  // that mkostemps must leave alone.
  constexpr char kEnding[] = ".part";
  const std::string pattern = (folder / stem).string() + "XXXXXX" + kEnding;
  // mkostemps overwrites the six X's in place, so it needs a writable, null-terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // Creates the name exclusively: an existing entry, a link included, is
  // never reused.
  const int fd = ::mkostemps(name.data(), sizeof kEnding - 1, O_CLOEXEC);
  if (fd < 0) {
    error = "cannot write into " + folder.string() + ": " + std::strerror(errno);
    return {};
  }
  const std::filesystem::path file(name.data());
  int failure = 0;
  // A write may take only part: if 60 of 100 bytes go, the next round offers the remaining 40.
  for (std::size_t written = 0; written < text.size() && failure == 0;) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n > 0)
      written += static_cast<std::size_t>(n);
    else if (n == 0 || errno != EINTR)
      failure = n == 0 ? EIO : errno;
  }
  // Closing can report a late write error, but an earlier failure takes precedence.
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure != 0) {
    error = "cannot write " + file.string() + ": " + std::strerror(failure);
    ::unlink(file.c_str());
    return {};
  }
  return file;
}
