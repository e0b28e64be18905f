/*
 * Checks that fileUrl turns a path into an absolute file URL, with separate roots for Windows and
 * other platforms.
 */
#include "host/common/file_url.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A root this platform's paths start from.
std::filesystem::path root() {
#if defined(_WIN32)
  return "C:\\";
#else
  return "/";
#endif
}

std::string rootUrl() {
#if defined(_WIN32)
  return "file:///C:/";
#else
  return "file:///";
#endif
}

}  // namespace

TEST(FileUrl, CharactersThatWouldChangeTheAddressArePercentEncoded) {
  // Dot segments are resolved, so a/../b/./c.html becomes b/c.html. The é is encoded as its two
  // UTF-8 bytes, C3 and A9.
  const struct {
    std::filesystem::path file;
    std::string url;
  } cases[] = {
      {root() / "games" / "view.html", rootUrl() + "games/view.html"},
      {root() / "a b#c" / "x?y%z.html", rootUrl() + "a%20b%23c/x%3Fy%25z.html"},
      {root() / "a" / ".." / "b" / "." / "c.html", rootUrl() + "b/c.html"},
      {root() / std::filesystem::path(u8"\u00e9checs") / "v.html", rootUrl() + "%C3%A9checs/v.html"},
  };
  for (const auto& c : cases) EXPECT_EQ(fileUrl(c.file), c.url) << c.file;
}

TEST(FileUrl, ARelativePathIsTakenFromTheCurrentFolder) {
  const std::string url = fileUrl("web/view.html");
  EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
  EXPECT_EQ(url, fileUrl(std::filesystem::current_path() / "web" / "view.html"));
}
