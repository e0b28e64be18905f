// Loading the application library with the system's loader: every failure
// names the file and says why.
#include "host/common/app_library.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>

TEST(AppLibrary, AMissingFileAFileThatIsNoLibraryAndALibraryWithoutTheEntryAreRefused) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("brelo-library-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "app.so") << "not a library";
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  const struct {
    std::filesystem::path file;
    std::string message;
  } cases[] = {
      {dir / "missing.so", " is missing"},
      {dir / "app.so", "cannot load the application library "},
      {std::filesystem::path(system) / "version.dll", " lacks its entry brelo_app_main"},
  };
  for (const auto& c : cases) {
    AppLibrary library;
    std::string error;
    EXPECT_FALSE(library.load(c.file, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_NE(error.find(c.file.filename().string()), std::string::npos) << error;
    EXPECT_EQ(library.entry(), nullptr);
  }
  std::filesystem::remove_all(dir);
}
