// The kept game goes under the local application data folder, saved games
// into the user's Documents known folder, and the Open dialog asked after
// the game has gone never shows.
#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include "host/common/user_folders.h"
#include "host/common/view_forwarding.h"
#include "host/win32/open_file_dialog.h"

namespace {

std::filesystem::path knownFolder(REFKNOWNFOLDERID id) {
  wchar_t* folder = nullptr;
  std::filesystem::path out;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &folder))) out = folder;
  CoTaskMemFree(folder);
  return out;
}

// One folder of the game's own in the local application data holds the kept
// game and the pages it writes.
TEST(Win32UserFoldersTest, TheGameIsKeptInLocalAppDataAndSavedInDocuments) {
  const std::filesystem::path local = knownFolder(FOLDERID_LocalAppData);
  ASSERT_FALSE(local.empty());
  EXPECT_EQ(userStateFolder(), local / L"Brelo Chess");
  EXPECT_EQ(userPagesFolder(), local / L"Brelo Chess");
  const std::filesystem::path documents = userDocumentsFolder();
  EXPECT_TRUE(documents.is_absolute()) << documents;
  EXPECT_EQ(documents, knownFolder(FOLDERID_Documents));
  EXPECT_TRUE(std::filesystem::is_directory(documents)) << documents;
}

TEST(Win32UserFoldersTest, AnOpenDialogAskedForAfterClosingAnswersCancelledAtOnce) {
  OpenFileDialog dialog;
  dialog.close();
  EXPECT_EQ(dialog.choose({}).status, FileChooser::Choice::Status::cancelled);
}

}  // namespace
