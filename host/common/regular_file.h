// A regular file opened for reading. Opening never waits on a FIFO or a
// device and refuses both, as it refuses folders. The implementation is the
// platform's: one source file per platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

class RegularFile {
 public:
  RegularFile() = default;
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  // False with `error` saying why when `file` cannot be read as a regular file.
  bool open(const std::filesystem::path& file, std::string& error);
  // The size when it was opened.
  std::uint64_t size() const { return size_; }
  // Fills `bytes` with `length` bytes from `offset`; false when the file
  // has fewer or cannot be read.
  bool readAt(std::uint64_t offset, std::size_t length, std::string& bytes) const;

 private:
  std::intptr_t handle_ = -1;
  std::uint64_t size_ = 0;
};
