/*
 * Finds the folder of the running executable through /proc, else from argv0 made absolute.
 */
#include <system_error>

#include "host/common/data_folder.h"

std::filesystem::path programFolder(const char* argv0) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv0, ec);
  return self.parent_path();
}
