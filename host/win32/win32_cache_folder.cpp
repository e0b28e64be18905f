#include <windows.h>

#include <atomic>
#include <cstdio>
#include <system_error>

#include "host/common/user_folders.h"
#include "host/common/view_forwarding.h"

namespace {

// UTF-8, whatever the system's code page.
std::string shown(const std::filesystem::path& file) {
  // u8string yields char8_t, which has to be copied into a string of plain char.
  const std::u8string text = file.u8string();
  return std::string(text.begin(), text.end());
}

// Must run before another Windows call can change the last error.
std::string lastError() { return std::error_code(static_cast<int>(GetLastError()), std::system_category()).message(); }

}  // namespace

// The game keeps one folder in the local application data: its pages go
// beside the kept game, where the uninstaller finds both.
std::filesystem::path userPagesFolder() { return userStateFolder(); }

std::filesystem::path writeNewFile(const std::filesystem::path& folder, const std::string& stem,
                                   const std::string& text, std::string& error) {
  static std::atomic<unsigned> counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char unique[32];
    // The process id separates running programs and the counter separates calls within one. With
    // stem "page-", process 0x1a2c, tick 3 and the counter raised to 2, 3 * 31 + 2 = 95 gives
    // "page-1a2c-5f.part".
    std::snprintf(unique, sizeof unique, "%lx-%x", GetCurrentProcessId(),
                  static_cast<unsigned>(GetTickCount64()) * 31 + ++counter);
    const std::filesystem::path file = folder / (stem + unique + ".part");
    // Only a name that is not there yet, and never through a reparse point.
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS) continue;
      error = "cannot write into " + shown(folder) + ": " + lastError();
      return {};
    }
    DWORD written = 0;
    const bool ok =
        WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
    // The reason is kept before CloseHandle, which may overwrite it.
    const std::string why = ok ? "" : lastError();
    CloseHandle(handle);
    if (!ok) {
      error = "cannot write " + shown(file) + ": " + why;
      // The handle shares nothing, so the half-written file can be deleted only once it is closed.
      DeleteFileW(file.c_str());
      return {};
    }
    return file;
  }
  error = "cannot write into " + shown(folder) + ": no free name";
  return {};
}
