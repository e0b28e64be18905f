#include <windows.h>

#include "host/common/file_lock.h"
#include "host/common/safe_files.h"
#include "host/win32/system_message.h"

FileLock::~FileLock() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

FileLock::Taken FileLock::take(const std::filesystem::path& file, std::string& error) {
  if (handle_ != -1) return Taken::held;
  const auto fail = [&](const std::string& why) {
    error = "cannot lock " + utf8Text(file) + ": " + why;
    return Taken::failed;
  };
  // A link at the name is opened itself, not followed. Others may open the
  // file too: the lock below is what excludes them.
  const HANDLE handle =
      CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return fail(systemMessage(GetLastError()));
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    CloseHandle(handle);
    return fail("not a plain file");
  }
  // The lock belongs to this handle: two owners in one process exclude
  // each other too.
  OVERLAPPED first{};
  if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &first)) {
    const DWORD code = GetLastError();
    CloseHandle(handle);
    return code == ERROR_LOCK_VIOLATION ? Taken::heldElsewhere : fail(systemMessage(code));
  }
  handle_ = reinterpret_cast<std::intptr_t>(handle);
  return Taken::held;
}
