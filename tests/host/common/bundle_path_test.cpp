/*
 * Joins request paths to a data folder with bundleFile and expects an empty path for each one that
 * is refused.
 */
#include "host/common/bundle_path.h"

#include <gtest/gtest.h>

TEST(BundlePath, PathsStayInsideTheDataFolder) {
  const std::filesystem::path data = std::filesystem::path("game") / "data";
  // The row with two steps up is refused although it would end at data/outside.png.
  const struct {
    const char* path;
    bool inside;
  } cases[] = {
    {"assets/images/wking.png", true},
    {"assets/./images/wking.png", true},
    {"assets/images/../../outside.png", false},
    {"../app.so", false},
    {"/etc/passwd", false},
#if defined(_WIN32)
    {"C:\\Windows\\win.ini", false},
    {"C:win.ini", false},
    {"\\\\server\\share\\x.png", false},
    {"\\Windows\\win.ini", false},
    {"assets\\..\\..\\x.png", false},
#endif
  };
  for (const auto& c : cases) {
    const std::filesystem::path file = bundleFile(data, c.path);
    if (c.inside)
      EXPECT_EQ(file, data / c.path) << c.path;
    else
      EXPECT_TRUE(file.empty()) << c.path << " -> " << file;
  }
}
