/*
 * Reads a whole regular file into a string, up to and including maxBytes, and reports failure as
 * text in error. The checks come before the first read, and the paths after a successful open all
 * meet at the single close.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/common/asset_file_reader.h"

bool readAssetFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes, std::string& error) {
  // Non-blocking open: a FIFO without a writer would otherwise wait forever.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat info {};
  bool ok = false;
  // Examines the open descriptor rather than the path, so the file checked is the one read.
  if (::fstat(fd, &info) != 0) {
    error = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    error = "not a regular file";
  } else if (static_cast<std::size_t>(info.st_size) > maxBytes) {
    error = "larger than " + std::to_string(maxBytes >> 20) + " MiB";
  } else {
    // Earlier failures leave bytes untouched; a failure from here on may leave part of the file in
    // it.
    bytes.clear();
    char buffer[65536];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        error = std::strerror(errno);
        break;
      }
      if (got == 0) {
        ok = true;
        break;
      }
      bytes.append(buffer, static_cast<std::size_t>(got));
      // Checked again because the file can grow after fstat.
      if (bytes.size() > maxBytes) {
        error = "larger than " + std::to_string(maxBytes >> 20) + " MiB";
        break;
      }
    }
  }
  ::close(fd);
  return ok;
}
