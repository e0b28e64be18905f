// A lock on a file that one program holds while the object lives and the
// system releases should the program die. It is advisory: it keeps out
// programs that ask for it, which is all the game's own windows need. The
// implementation is the platform's: one source file per platform.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

class FileLock {
 public:
  enum class Taken { held, heldElsewhere, failed };

  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Opens `file`, made when missing, and locks it without waiting. A link
  // or anything but a plain file at its name is refused, never followed.
  // `failed` comes with `error` saying why; once held, it stays held.
  Taken take(const std::filesystem::path& file, std::string& error);

 private:
  std::intptr_t handle_ = -1;
};
