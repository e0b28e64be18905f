// Which addresses the host hands to the desktop to open: web and file
// addresses only, and never one with control characters in it.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

inline bool hasUrlScheme(std::string_view url, std::string_view scheme) {
  if (url.size() <= scheme.size() + 3) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  return url.substr(scheme.size(), 3) == "://";
}

inline bool isOpenableAddress(std::string_view url) {
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  return hasUrlScheme(url, "http") || hasUrlScheme(url, "https") || hasUrlScheme(url, "file");
}
