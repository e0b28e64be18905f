/*
 * Loads a library, looks up its symbols and unloads it when the object goes, so pointers from
 * symbol() must not be used after that. Before a successful open, symbol() gives null.
 */
#include <windows.h>

#include "host/common/dynamic_library.h"
#include "host/win32/system_message.h"
#include "host/win32/wide_text.h"

namespace {

// The system's text for `code`, with its "%1" (where the text names the
// file) filled in.
std::string systemMessage(DWORD code, const std::filesystem::path& file) {
  // The leading colons reach the shared function, whose name this overload hides.
  std::string message = ::systemMessage(code);
  const std::string name = toUtf8(file.filename().wstring());
  // The search resumes behind the inserted name, so a file name that itself contains "%1" cannot
  // loop forever.
  for (std::size_t at = message.find("%1"); at != std::string::npos; at = message.find("%1", at + name.size()))
    message.replace(at, 2, name);
  return message;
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
