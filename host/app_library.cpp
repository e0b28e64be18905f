/*
 * Opens the application's shared library with the system's dynamic loader and looks up its entry
 * function. The object owns the handle and closes it when destroyed, so the pointer that entry()
 * gives must not be used after that.
 */
#include "host/app_library.h"

#include <dlfcn.h>

#include <system_error>

AppLibrary::~AppLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

bool AppLibrary::load(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    error = "the application library " + file.string() + " is missing";
    return false;
  }
  // RTLD_NOW makes an unresolved function fail here, where it can be reported, instead of at its
  // first call.
  handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = dlerror();
    error = "cannot load the application library " + file.string() + ": " + (why ? why : "unknown error");
    return false;
  }
  entry_ = reinterpret_cast<toolkit::AppEntry>(dlsym(handle_, toolkit::kAppEntryName));
  if (entry_ == nullptr) {
    error = "the application library " + file.string() + " lacks its entry " + toolkit::kAppEntryName;
    return false;
  }
  return true;
}
