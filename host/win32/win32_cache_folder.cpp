#include <windows.h>
#include <shlobj.h>

#include "host/common/view_forwarding.h"

// The user's local application data folder, which is not copied between
// machines with the user's profile.
std::filesystem::path userCacheFolder() {
  wchar_t* folder = nullptr;
  std::filesystem::path out;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder))) out = folder;
  CoTaskMemFree(folder);
  return out;
}
