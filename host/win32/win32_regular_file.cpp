/*
 * Opens a disk file and reads stretches of it by offset. The handle and size are kept only once
 * every check has passed, and readAt refuses to work without them or beyond that size.
 */
#include <windows.h>

#include <algorithm>
#include <system_error>

#include "host/common/regular_file.h"

RegularFile::~RegularFile() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool RegularFile::open(const std::filesystem::path& file, std::string& error) {
  // Others may read, rename or delete the file meanwhile, but not open it for writing.
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = std::error_code(static_cast<int>(GetLastError()), std::system_category()).message();
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  LARGE_INTEGER size{};
  // A pipe, console or device is no file on a disk.
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !GetFileSizeEx(handle, &size)) {
    error = "not a regular file";
    CloseHandle(handle);
    return false;
  }
  handle_ = reinterpret_cast<std::intptr_t>(handle);
  size_ = static_cast<std::uint64_t>(size.QuadPart);
  return true;
}

bool RegularFile::readAt(std::uint64_t offset, std::size_t length, std::string& bytes) const {
  // Subtracting avoids an overflowing sum: with size 100 and offset 90, length 10 passes and 11
  // does not.
  if (handle_ == -1 || offset > size_ || length > size_ - offset) return false;
  bytes.resize(length);
  for (std::size_t done = 0; done < length;) {
    const std::uint64_t at = offset + done;
    // Carries the offset in two halves, so the read does not depend on the file pointer:
    // 0x100000005 becomes 5 and 1.
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(length - done, 1u << 30));
    DWORD got = 0;
    // Zero bytes means the file ended early; without this test the loop would not end. `bytes` is
    // then only partly filled.
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), bytes.data() + done, chunk, &got, &where) || got == 0)
      return false;
    done += got;
  }
  return true;
}
