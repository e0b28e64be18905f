/*
 * Finds the running program's folder from Windows, or from argv0 when Windows gives no path.
 */
#include <windows.h>

#include <system_error>
#include <vector>

#include "host/common/data_folder.h"

std::filesystem::path programFolder(const char* argv0) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) break;
    // A length equal to the buffer's means the path was cut: with 260 characters, 259 fits and 260
    // doubles the buffer.
    if (length < buffer.size()) return std::filesystem::path(std::wstring(buffer.data(), length)).parent_path();
    buffer.resize(buffer.size() * 2);
  }
  std::error_code ec;
  return std::filesystem::absolute(argv0 != nullptr ? argv0 : "", ec).parent_path();
}
