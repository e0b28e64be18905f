/*
 * Turns a local path into a file address by joining its root name, kept as it is, and its
 * percent-encoded rest.
 */
#include "host/common/file_url.h"

#include "toolkit/percent_encoding.h"

std::string fileUrl(const std::filesystem::path& file) {
  const std::filesystem::path absolute = std::filesystem::absolute(file).lexically_normal();
  const std::u8string root = absolute.root_name().generic_u8string();
  const std::u8string rest = absolute.relative_path().generic_u8string();
  const auto text = [](const std::u8string& s) { return std::string(s.begin(), s.end()); };
  return "file:///" + text(root) + (root.empty() ? "" : "/") + toolkit::percentEncode(text(rest), "/");
}
