// The user's files are read and written without following or opening what
// lies at their names, on every platform: a link planted there is replaced,
// never followed, and the file ends whole and plain.
#include "host/common/safe_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/test_files.h"

namespace {

using test_support::readFile;
using test_support::writeFile;

namespace fs = std::filesystem;
using Status = toolkit::FileText::Status;

// Gives each test a folder of its own under the system's temporary folder, named after the running
// test, so tests with different names never meet each other's files.
class SafeFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("brelo-safe-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that ended before TearDown may have left this folder behind; its old files would upset
    // the checks on names and contents.
    fs::remove_all(root);
    fs::create_directories(root);
    // Only the path is set here. The state folder does not exist yet, so a test either makes it or
    // relies on replaceFile to do so.
    file = root / "state" / "game.txt";
  }
  void TearDown() override { fs::remove_all(root); }

  // A link at `at` to a file of someone else's; false where links cannot be
  // made (Wine, Windows without the right).
  bool plantLink(const fs::path& at) {
    // The target has a text no test writes, so reading it back later shows whether a write went
    // through the link.
    writeFile(root / "elsewhere", "someone else's");
    std::error_code ec;
    fs::create_directories(at.parent_path());
    // The error_code form does not throw, so a platform that refuses links gives false and the
    // caller can skip.
    fs::create_symlink(root / "elsewhere", at, ec);
    return !ec;
  }

  // Directory iteration has no set order, so the names are sorted to compare equal to a fixed
  // list.
  std::vector<std::string> names(const fs::path& folder) const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path root, file;
};

// The first call has to make two missing folders and the second meets an existing file. Listing
// the folder then proves that nothing but the file remains.
TEST_F(SafeFilesTest, AFileIsReplacedWholeInAFolderMadeForItWithNoTemporaryLeft) {
  file = root / "a" / "b" / "game.txt";
  EXPECT_EQ(replaceFile(file, "first"), "");
  EXPECT_EQ(replaceFile(file, "second"), "");
  EXPECT_EQ(readFile(file), "second");
  EXPECT_EQ(names(file.parent_path()), std::vector<std::string>{"game.txt"});
}

TEST_F(SafeFilesTest, ALinkOrALeftoverAtTheFileOrTheTemporaryIsReplacedNotFollowed) {
  const struct {
    const char* what;
    bool atTemporary;
    bool link;
  } cases[] = {
      {"a temporary left by a run that crashed", true, false},
      {"a link at the file's name", false, true},
      {"a link at the temporary's name", true, true},
  };
  bool linksMade = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without the folder: the file written by the case before would otherwise
    // still hold the name, and making a link there would fail.
    fs::remove_all(root / "state");
    const fs::path at = c.atTemporary ? temporaryBeside(file) : file;
    if (c.link) {
      if (!plantLink(at)) {
        linksMade = false;
        // Goes on rather than skipping at once, so the remaining cases still run; the skip is
        // reported after the loop.
        continue;
      }
    } else {
      fs::create_directories(at.parent_path());
      writeFile(at, "half a ga");
    }
    EXPECT_EQ(replaceFile(file, "the game"), "");
    EXPECT_EQ(readFile(file), "the game");
    // symlink_status looks at the entry itself. Plain status would follow a link to a regular file
    // and pass.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporaryBeside(file))));
    if (c.link) {
      EXPECT_EQ(readFile(root / "elsewhere"), "someone else's");
    }
  }
  if (!linksMade) GTEST_SKIP() << "no symbolic links here: only the leftover was tried";
}

TEST_F(SafeFilesTest, WhatCannotBeReplacedIsAnErrorInWordsAndLeftAsItWas) {
  // A folder at the file's name.
  fs::create_directories(file / "inside");
  std::string error = replaceFile(file, "the game");
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_NE(error.find("game.txt"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(file / "inside"));
  // One name in the folder means the failed replace left no temporary beside it.
  EXPECT_EQ(names(file.parent_path()), std::vector<std::string>{"game.txt"});

  // A plain file where the folder should be.
  writeFile(root / "not-a-folder", "x");
  error = replaceFile(root / "not-a-folder" / "state" / "game.txt", "the game");
  EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
  EXPECT_EQ(readFile(root / "not-a-folder"), "x");
}

TEST_F(SafeFilesTest, OnlyAPlainFileWithinTheLimitIsRead) {
  fs::create_directories(root / "state");
  const struct {
    const char* what;
    std::string content;  // empty: nothing made
    Status status;
    // A part of the expected message; an empty one is found at position 0 of any text, so it asks
    // nothing.
    const char* error;
  } cases[] = {
      {"nothing at the name", "", Status::none, ""},
      {"a small file", "e2e4", Status::read, ""},
      {"exactly the limit", std::string(64, 'x'), Status::read, ""},
      {"one byte over", std::string(65, 'x'), Status::failed, "is larger than 64 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the file of the case before; removing a name that does not exist is no error, as in
    // the first round.
    fs::remove(file);
    if (!c.content.empty()) writeFile(file, c.content);
    const toolkit::FileText got = readPlainFile(file, 64, false);
    EXPECT_EQ(got.status, c.status);
    // A file over the limit gives no text at all, not its first 64 bytes.
    EXPECT_EQ(got.text, c.status == Status::read ? c.content : "");
    EXPECT_NE(got.error.find(c.error), std::string::npos) << got.error;
    EXPECT_EQ(got.path, utf8Text(file));
  }
  // The last case left a file of 65 bytes here, and a folder cannot be made at a name that a file
  // holds.
  fs::remove(file);
  fs::create_directories(file);
  const toolkit::FileText folder = readPlainFile(file, 64, false);
  EXPECT_EQ(folder.status, Status::failed);
  EXPECT_NE(folder.error.find("game.txt"), std::string::npos) << folder.error;
}

// The same link is read twice and only the last argument differs: false refuses it with an error
// that mentions the link, true gives the target's text.
TEST_F(SafeFilesTest, ALinkIsReadOnlyWhereLinksAreFollowed) {
  if (!plantLink(file)) GTEST_SKIP() << "no symbolic links here";
  const toolkit::FileText kept = readPlainFile(file, 64, false);
  EXPECT_EQ(kept.status, Status::failed);
  EXPECT_NE(kept.error.find("link"), std::string::npos) << kept.error;
  const toolkit::FileText named = readPlainFile(file, 64, true);
  EXPECT_EQ(named.status, Status::read);
  EXPECT_EQ(named.text, "someone else's");
}

TEST_F(SafeFilesTest, ANewFileNeverReplacesOne) {
  std::string error;
  EXPECT_EQ(createNewFile(root / "a.pgn", "1. e4", error), Placed::done);
  EXPECT_EQ(createNewFile(root / "a.pgn", "1. d4", error), Placed::taken);
  EXPECT_EQ(readFile(root / "a.pgn"), "1. e4");
  if (plantLink(root / "b.pgn")) {
    // The link itself counts as holding the name, so nothing is written through it.
    EXPECT_EQ(createNewFile(root / "b.pgn", "1. d4", error), Placed::taken);
    EXPECT_EQ(readFile(root / "elsewhere"), "someone else's");
  }
  // Unlike replaceFile, createNewFile does not make a missing folder; it fails and names the file.
  EXPECT_EQ(createNewFile(root / "missing" / "c.pgn", "1. c4", error), Placed::failed);
  EXPECT_NE(error.find("c.pgn"), std::string::npos) << error;
}

TEST_F(SafeFilesTest, ARenameNeverReplacesAndMovesALinkItself) {
  std::string error;
  writeFile(root / "from", "bad");
  writeFile(root / "taken", "earlier");
  EXPECT_EQ(renameUnlessTaken(root / "from", root / "taken", error), Placed::taken);
  EXPECT_EQ(readFile(root / "taken"), "earlier");
  EXPECT_EQ(renameUnlessTaken(root / "from", root / "aside", error), Placed::done);
  EXPECT_EQ(readFile(root / "aside"), "bad");
  EXPECT_FALSE(fs::exists(root / "from"));
  // The rename before moved the source away, so this fails for want of a source although the new
  // name is free.
  EXPECT_EQ(renameUnlessTaken(root / "from", root / "again", error), Placed::failed);
  EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;

  // Returns instead of skipping, since the checks on plain files above have already counted.
  if (!plantLink(root / "link")) return;
  EXPECT_EQ(renameUnlessTaken(root / "link", root / "link-aside", error), Placed::done);
  EXPECT_TRUE(fs::is_symlink(root / "link-aside"));
  EXPECT_EQ(readFile(root / "elsewhere"), "someone else's");
}

TEST(SafeFileTextTest, PathsAreUtf8BothWaysAndLimitsAreInWords) {
  // A hex escape runs on while hex digits follow; here "n" and "." end the two sequences, so the
  // literal needs no split.
  const std::string name = "Partie gegen Gr\xC3\xBCnfeld \xE2\x99\x9E.pgn";
  EXPECT_EQ(utf8Text(utf8Path(name)), name);
  EXPECT_EQ(sizeInWords(1 << 20), "1 MiB");
  EXPECT_EQ(sizeInWords(4096), "4 KiB");
  // 65 is no whole number of KiB and stays in bytes, while 4096 / 1024 gives 4 KiB.
  EXPECT_EQ(sizeInWords(65), "65 bytes");
}

}  // namespace
