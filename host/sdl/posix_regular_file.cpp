/*
 * Reads byte ranges of a regular file through one descriptor. A successful open stores the
 * descriptor and the size at that moment, and readAt checks each range against that size.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/common/regular_file.h"

RegularFile::~RegularFile() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool RegularFile::open(const std::filesystem::path& file, std::string& error) {
  // Non-blocking: a FIFO without a writer would otherwise hold the open.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat info {};
  const bool known = ::fstat(fd, &info) == 0;
  if (!known || !S_ISREG(info.st_mode)) {
    error = known ? "not a regular file" : std::strerror(errno);
    ::close(fd);
    return false;
  }
  handle_ = fd;
  size_ = static_cast<std::uint64_t>(info.st_size);
  return true;
}

bool RegularFile::readAt(std::uint64_t offset, std::size_t length, std::string& bytes) const {
  // Subtracting avoids the overflow that offset + length could have: with size 10 and offset 8,
  // length 3 is refused because 3 > 2.
  if (handle_ < 0 || offset > size_ || length > size_ - offset) return false;
  bytes.resize(length);
  for (std::size_t done = 0; done < length;) {
    const ssize_t got =
        ::pread(static_cast<int>(handle_), bytes.data() + done, length - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    // Zero means the file has become shorter since open; `bytes` then holds an incomplete range.
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}
