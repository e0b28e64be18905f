#include <windows.h>

#include <shlobj.h>

#include "host/common/user_folders.h"

namespace {

constexpr const wchar_t* kStateFolderName = L"Brelo Chess";

std::filesystem::path knownFolder(REFKNOWNFOLDERID id, DWORD flags) {
  wchar_t* folder = nullptr;
  std::filesystem::path out;
  if (SUCCEEDED(SHGetKnownFolderPath(id, flags, nullptr, &folder))) out = folder;
  CoTaskMemFree(folder);
  return out;
}

}  // namespace

// Local application data is not copied between machines with the profile,
// and a game in progress belongs to this machine.
std::filesystem::path userStateFolder() {
  const std::filesystem::path base = knownFolder(FOLDERID_LocalAppData, 0);
  return base.empty() ? base : base / kStateFolderName;
}

std::filesystem::path userDocumentsFolder() { return knownFolder(FOLDERID_Documents, KF_FLAG_CREATE); }
