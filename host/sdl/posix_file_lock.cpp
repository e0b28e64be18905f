#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "host/common/file_lock.h"
#include "host/common/safe_files.h"

FileLock::~FileLock() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

FileLock::Taken FileLock::take(const std::filesystem::path& file, std::string& error) {
  if (handle_ >= 0) return Taken::held;
  const auto fail = [&](int why) {
    error = "cannot lock " + utf8Text(file) + ": " + std::generic_category().message(why);
    return Taken::failed;
  };
  // Close-on-exec: a browser or a chooser started by the game must not keep
  // the lock after the game has ended. Non-blocking: a FIFO at the name
  // would otherwise wait for a writer.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) return fail(errno);
  struct stat info {};
  const bool known = ::fstat(fd, &info) == 0;
  if (!known || !S_ISREG(info.st_mode)) {
    const int why = errno;
    ::close(fd);
    if (!known) return fail(why);
    error = "cannot lock " + utf8Text(file) + ": not a plain file";
    return Taken::failed;
  }
  // flock rather than fcntl: its lock belongs to the open file, so that two
  // owners in one process exclude each other too.
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int why = errno;
    ::close(fd);
    return why == EWOULDBLOCK ? Taken::heldElsewhere : fail(why);
  }
  handle_ = fd;
  return Taken::held;
}
