/*
 * Wraps one dlopen handle: open stores it, symbol looks names up in it or yields nullptr without
 * one, and the destructor closes it.
 */
#include <dlfcn.h>

#include "host/common/dynamic_library.h"

DynamicLibrary::~DynamicLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

bool DynamicLibrary::open(const std::filesystem::path& file, std::string& error) {
  handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = dlerror();
    error = why ? why : "unknown error";
    return false;
  }
  return true;
}

void* DynamicLibrary::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }
