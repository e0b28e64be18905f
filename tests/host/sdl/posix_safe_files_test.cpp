// What only POSIX systems have at a file's name: a FIFO, which must never be
// opened for writing or waited on, and folders and files the user may not
// read; and the folders made private to the user.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "host/common/safe_files.h"
#include "tests/support/test_files.h"

namespace {

using test_support::readFile;

namespace fs = std::filesystem;
using Status = toolkit::FileText::Status;

mode_t modeOf(const fs::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode;
}

// Runs `check` as a user that permissions apply to: this one, or "nobody"
// in a child process when the tests run as root, who may read anything. The
// check makes its own files, in a folder of its own under /tmp, and says
// what went wrong on the standard error.
bool asAnOrdinaryUser(const std::function<bool(const fs::path& root)>& check) {
  const auto inFolder = [&check] {
    char name[] = "/tmp/brelo-perm-XXXXXX";
    if (::mkdtemp(name) == nullptr) return false;
    const bool ok = check(name);
    fs::permissions(name, fs::perms::owner_all);
    for (const auto& entry : fs::recursive_directory_iterator(name, fs::directory_options::skip_permission_denied))
      if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all);
    fs::remove_all(name);
    return ok;
  };
  if (::geteuid() != 0) return inFolder();
  const pid_t child = ::fork();
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
    if (!dropped) std::fprintf(stderr, "cannot become nobody\n");
    std::_Exit(dropped && inFolder() ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool says(const std::string& error, const char* words) {
  if (error.find(words) != std::string::npos) return true;
  std::fprintf(stderr, "expected \"%s\" in \"%s\"\n", words, error.c_str());
  return false;
}

class PosixSafeFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("brelo-posix-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(PosixSafeFilesTest, AFifoAtTheNameIsNeitherWaitedOnNorWrittenIntoButReplaced) {
  const fs::path file = root / "game.txt";
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  const toolkit::FileText got = readPlainFile(file, 1024, false);  // would wait for a writer if opened plainly
  EXPECT_EQ(got.status, Status::failed);
  EXPECT_NE(got.error.find("is a FIFO, not a plain file"), std::string::npos) << got.error;
  EXPECT_EQ(readPlainFile(file, 1024, true).status, Status::failed);

  EXPECT_EQ(replaceFile(file, "the game"), "");
  EXPECT_TRUE(S_ISREG(modeOf(file)));
  EXPECT_EQ(readFile(file), "the game");

  std::string error;
  ASSERT_EQ(::mkfifo((root / "a.pgn").c_str(), 0600), 0);
  EXPECT_EQ(createNewFile(root / "a.pgn", "1. e4", error), Placed::taken);
  EXPECT_TRUE(S_ISFIFO(modeOf(root / "a.pgn")));
}

TEST_F(PosixSafeFilesTest, MadeFoldersAndTheKeptFileArePrivateToTheUser) {
  const fs::path file = root / "state" / "brelo-chess" / "game.txt";
  const mode_t mask = ::umask(0);  // the modes are the code's own, whatever the umask
  EXPECT_EQ(replaceFile(file, "the game"), "");
  ::umask(mask);
  EXPECT_EQ(modeOf(root / "state") & 0777, 0700u);
  EXPECT_EQ(modeOf(root / "state" / "brelo-chess") & 0777, 0700u);
  EXPECT_EQ(modeOf(file) & 0777, 0600u);
}

// Files and folders closed to their user, under `root`: each is an error
// in words, never a missing file.
bool closedFilesAreErrors(const fs::path& root) {
  bool ok = true;
  // The state folder closed to its user.
  const fs::path closed = root / "closed";
  fs::create_directories(closed);
  std::ofstream(closed / "game.txt") << "moves";
  fs::permissions(closed, fs::perms::none);
  const toolkit::FileText inClosed = readPlainFile(closed / "game.txt", 1024, false);
  ok &= inClosed.status == Status::failed && says(inClosed.error, "Permission denied");
  ok &= says(replaceFile(closed / "game.txt", "new"), "cannot write");

  // The kept game closed to its user.
  std::ofstream(root / "game.txt") << "moves";
  fs::permissions(root / "game.txt", fs::perms::none);
  const toolkit::FileText unreadable = readPlainFile(root / "game.txt", 1024, false);
  ok &= unreadable.status == Status::failed && says(unreadable.error, "Permission denied");

  // A folder that cannot be made, under one the user may not write.
  fs::create_directories(root / "locked");
  fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  ok &= says(replaceFile(root / "locked" / "state" / "game.txt", "new"), "cannot make the folder");
  std::string error;
  ok &= renameUnlessTaken(root / "game.txt", root / "locked" / "aside", error) == Placed::failed &&
        says(error, "Permission denied");
  return ok;
}

// A state folder that cannot exist (a plain file where a folder would be)
// holds no kept game: nothing to set aside, no word of a file.
TEST_F(PosixSafeFilesTest, APathThroughAPlainFileIsAMissingFile) {
  { std::ofstream(root / "state") << "a file"; }
  const toolkit::FileText got = readPlainFile(root / "state" / "brelo-chess" / "game.txt", 1024, false);
  EXPECT_EQ(got.status, toolkit::FileText::Status::none) << got.error;
}

TEST_F(PosixSafeFilesTest, AFolderOrFileTheUserMayNotReadIsAnErrorNotAMissingFile) {
  EXPECT_TRUE(asAnOrdinaryUser(closedFilesAreErrors));
}

}  // namespace
