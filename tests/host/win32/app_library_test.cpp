// Loading the application library with the system's loader: every failure
// names the file and says why.
#include "host/common/app_library.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The test makes its own bad files: plain text, the first 4096 bytes of a system DLL, and that DLL
// with one header field cleared. A path with no file and an intact DLL without the entry complete
// the table. Each case gets a new AppLibrary, whose load must return false, explain itself in the
// error text and leave entry() null.
TEST(AppLibrary, MissingDamagedAndForeignFilesAndALibraryWithoutTheEntryAreRefused) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("brelo-library-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "app.so") << "not a library";
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  std::string dll;
  {
    std::ifstream in(std::filesystem::path(system) / "version.dll", std::ios::binary);
    dll.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The DLL must be longer than the 4096 bytes kept below, or the cut file would be whole.
  ASSERT_GT(dll.size(), 4096u);
  std::ofstream(dir / "cut.so", std::ios::binary) << dll.substr(0, 4096);
  // Whole headers, but an image size of nothing: the loader's own refusal,
  // whose text has the file's name where the system writes "%1".
  std::uint32_t peHeader = 0;
  // A PE file holds the offset of its PE header at 0x3C; memcpy reads it without caring about
  // alignment.
  std::memcpy(&peHeader, dll.data() + 0x3C, sizeof peHeader);
  // The optional header follows the 4-byte signature and the 20-byte file header.
  const std::size_t optionalHeader = peHeader + 24;
  // SizeOfImage sits 56 bytes into the optional header in both 32-bit and 64-bit files, so this
  // works for either kind of DLL.
  dll.replace(optionalHeader + 56, 4, std::string(4, '\0'));
  std::ofstream(dir / "no-image.so", std::ios::binary) << dll;
  const struct {
    std::filesystem::path file;
    std::string message;
  } cases[] = {
      {dir / "missing.so", " is missing"},
      {dir / "app.so", "cannot load the application library "},
      {dir / "cut.so", "cut short: its headers describe "},
      {dir / "no-image.so", "cannot load the application library "},
      {std::filesystem::path(system) / "version.dll", " lacks its entry brelo_app_main"},
  };
  for (const auto& c : cases) {
    AppLibrary library;
    std::string error;
    EXPECT_FALSE(library.load(c.file, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_NE(error.find(c.file.filename().string()), std::string::npos) << error;
    // A "%1" left in the text would mean that the system's message was passed on without the file
    // name filled in.
    EXPECT_EQ(error.find("%1"), std::string::npos) << error;
    EXPECT_EQ(library.entry(), nullptr);
  }
  std::filesystem::remove_all(dir);
}
