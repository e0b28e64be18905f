#include <windows.h>

#include "host/common/dynamic_library.h"
#include "host/win32/wide_text.h"

namespace {

// The system's text for `code`, with its "%1" (where the text names the
// file) filled in.
std::string systemMessage(DWORD code, const std::filesystem::path& file) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message(text != nullptr ? text : L"", length);
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
    message.pop_back();
  const std::wstring name = file.filename().wstring();
  for (std::size_t at = message.find(L"%1"); at != std::wstring::npos; at = message.find(L"%1", at + name.size()))
    message.replace(at, 2, name);
  return message.empty() ? "error " + std::to_string(code) : toUtf8(message);
}

}  // namespace

DynamicLibrary::~DynamicLibrary() {
  if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}

bool DynamicLibrary::open(const std::filesystem::path& file, std::string& error) {
  handle_ = LoadLibraryW(file.c_str());
  if (handle_ == nullptr) {
    error = systemMessage(GetLastError(), file);
    return false;
  }
  return true;
}

void* DynamicLibrary::symbol(const char* name) const {
  if (handle_ == nullptr) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}
