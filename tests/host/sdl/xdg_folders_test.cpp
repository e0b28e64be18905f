// The state and documents folders follow the desktop's rules, from the
// environment and from what xdg-user-dir printed.
#include "host/sdl/xdg_folders.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The functions under test get the environment's values and the tool's output as arguments, so
// tables of cases can cover them without touching the real environment. State folder cases are
// path text alone, while the documents folder cases need a real folder on disk. In both, a
// relative path counts for nothing, and without a usable home there is no fallback and the result
// is empty.
TEST(XdgFoldersTest, TheStateFolderIsAnAbsoluteXdgStateHomeElseTheHomesLocalState) {
  const struct {
    const char* xdgStateHome;
    const char* home;
    const char* folder;
  } cases[] = {
      {"/data/state", "/home/you", "/data/state/brelo-chess"},
      {"/data/state/", "/home/you", "/data/state/brelo-chess"},
      {nullptr, "/home/you", "/home/you/.local/state/brelo-chess"},
      {"", "/home/you", "/home/you/.local/state/brelo-chess"},
      {"relative/state", "/home/you", "/home/you/.local/state/brelo-chess"},
      {"~/state", "/home/you", "/home/you/.local/state/brelo-chess"},
      {"/data/state", nullptr, "/data/state/brelo-chess"},
      {nullptr, nullptr, ""},
      {"relative", "also-relative", ""},
      {nullptr, "", ""},
  };
  for (const auto& c : cases) {
    // A null pointer cannot become a std::string, so unset variables are spelled out in the trace.
    SCOPED_TRACE(std::string(c.xdgStateHome ? c.xdgStateHome : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
    // Both sides are normalised, so differences in spelling such as doubled slashes do not matter.
    EXPECT_EQ(stateFolderFrom(c.xdgStateHome, c.home).lexically_normal(), fs::path(c.folder).lexically_normal());
  }
}

TEST(XdgFoldersTest, TheDocumentsFolderIsWhatXdgUserDirPrintedWhenItIsAFolderElseTheHomesDocuments) {
  const fs::path home = fs::temp_directory_path() / ("brelo-home-" + std::to_string(::getpid()));
  // Only "Dokumente" is created. "Documents" never exists here, which shows that the fallback is
  // returned without being checked on disk.
  fs::create_directories(home / "Dokumente");
  const std::string homeText = home.string();
  const struct {
    const char* what;
    std::string printed;
    fs::path folder;
  } cases[] = {
      {"a translated folder", homeText + "/Dokumente\n", home / "Dokumente"},
      {"without the newline", homeText + "/Dokumente", home / "Dokumente"},
      {"nothing printed", "", home / "Documents"},
      {"the home folder, which means none is set", homeText + "\n", home / "Documents"},
      {"the home folder with a slash", homeText + "/\n", home / "Documents"},
      {"a folder that does not exist", homeText + "/Missing\n", home / "Documents"},
      {"a relative path", "Dokumente\n", home / "Documents"},
      {"two lines", homeText + "/Dokumente\n" + homeText + "/Dokumente\n", home / "Documents"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Compared without normalising, so a trailing slash or newline left in the result would fail.
    EXPECT_EQ(documentsFolderFrom(c.printed, homeText.c_str()), c.folder);
  }
  // A usable printed folder needs no home; the next two cases have neither and give an empty path.
  EXPECT_EQ(documentsFolderFrom(homeText + "/Dokumente\n", nullptr), home / "Dokumente");
  EXPECT_EQ(documentsFolderFrom("", nullptr), fs::path());
  EXPECT_EQ(documentsFolderFrom("", "relative"), fs::path());
  fs::remove_all(home);
}

}  // namespace
