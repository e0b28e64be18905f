// The desktop's chooser through stand-in "zenity" and "kdialog" scripts put
// first on PATH: each argument arrives as it was given (no shell between),
// the answer is a path or a cancel, and a chooser still open when the game
// goes is closed.
#include "host/sdl/desktop_file_chooser.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "host/common/host_user_files.h"
#include "tests/support/test_files.h"

namespace {

using test_support::readFile;

namespace fs = std::filesystem;
using Status = FileChooser::Choice::Status;

// The stand-in writes its arguments one per line to $BRELO_TEST_ARGS, then
// does what $BRELO_TEST_ANSWER says: "cancel", "fail", "wait", or print it.
constexpr const char* kStandIn = R"(#!/bin/sh
printf '%s\n' "$0" "$@" > "$BRELO_TEST_ARGS"
case "$BRELO_TEST_ANSWER" in
  cancel) exit 1 ;;
  fail) exit 5 ;;
  wait) exec /bin/sleep 60 ;;
  *) printf '%s\n' "$BRELO_TEST_ANSWER" ;;
esac
)";

class DesktopFileChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("brelo-chooser-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    for (const char* name : {"PATH", "XDG_CURRENT_DESKTOP", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"}) {
      const char* value = std::getenv(name);
      // An unset variable is kept as nullopt, apart from one set to nothing, so TearDown() knows
      // to unset it. The value is copied because a later setenv() may invalidate the pointer.
      saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::unsetenv("XDG_CURRENT_DESKTOP");
    // No desktop portal: the bus this test may run on is not asked.
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("BRELO_TEST_ARGS", (root / "args").c_str(), 1);
    // Only the stand-ins: a real chooser installed here must not pop up.
    ::setenv("PATH", (root / "bin").c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved)
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    fs::remove_all(root);
  }

  void install(const char* program) {
    const fs::path file = root / "bin" / program;
    // One script serves under both names and finds sh and sleep by full path, so it runs although
    // PATH holds nothing else. Its $0 tells the tests which name was run.
    std::ofstream(file) << kStandIn;
    ::chmod(file.c_str(), 0755);
  }
  static void answer(const std::string& what) { ::setenv("BRELO_TEST_ANSWER", what.c_str(), 1); }
  // What the stand-in was run with, its own path first.
  std::vector<std::string> arguments() const {
    std::vector<std::string> out;
    std::stringstream lines(readFile(root / "args"));
    for (std::string line; std::getline(lines, line);) out.push_back(line);
    return out;
  }

  fs::path root;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(DesktopFileChooserTest, ZenityIsAskedForAPgnFileInTheFolderAndItsAnswerIsThePath) {
  install("zenity");
  // Characters a shell would act on stay in the arguments.
  const fs::path folder = root / "games $(touch pwned) 'x'";
  fs::create_directories(folder);
  answer("/home/you/My Games/won; rm -rf ~.pgn");
  DesktopFileChooser chooser;
  const FileChooser::Choice got = chooser.choose(folder);
  EXPECT_EQ(got.status, Status::chosen);
  EXPECT_EQ(got.path, "/home/you/My Games/won; rm -rf ~.pgn");
  // The whole list is compared, so a folder name split at its spaces or stripped of its quotes
  // would fail. The slash at the end marks the start folder as a folder, not a file name to
  // propose.
  EXPECT_EQ(arguments(),
            (std::vector<std::string>{(root / "bin" / "zenity").string(), "--file-selection", "--title=Open a game",
                                      "--file-filter=PGN files | *.pgn", "--file-filter=All files | *",
                                      "--filename=" + folder.string() + "/"}));
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(folder / "pwned"));
}

TEST_F(DesktopFileChooserTest, TheAnswersOtherThanAPathMeanWhatTheySay) {
  install("zenity");
  const struct {
    const char* answer;
    Status status;
    const char* error;
  } cases[] = {
      {"cancel", Status::cancelled, ""},
      {"", Status::cancelled, ""},
      {"fail", Status::failed, "zenity ended with code 5"},
      {"relative/game.pgn", Status::failed, "not one file's path"},
      {"/one.pgn\n/two.pgn", Status::failed, "not one file's path"},
  };
  // Each run overwrites the argument file, so the count after the loop is that of the last row:
  // the program's path, --file-selection, the title and two filters make 5, and a start folder
  // would make 6.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    answer(c.answer);
    const FileChooser::Choice got = DesktopFileChooser().choose({});
    EXPECT_EQ(got.status, c.status);
    EXPECT_NE(got.error.find(c.error), std::string::npos) << got.error;
  }
  // No start folder: none is passed.
  EXPECT_EQ(arguments().size(), 5u);
}

TEST_F(DesktopFileChooserTest, KdialogServesOnKdeAndWhereZenityIsMissingAndWithoutEitherThereIsNone) {
  answer("/home/you/game.pgn");
  EXPECT_EQ(DesktopFileChooser().choose({}).status, Status::noChooser);

  install("kdialog");
  EXPECT_EQ(DesktopFileChooser().choose(root).path, "/home/you/game.pgn");
  // The filter is written pattern first for kdialog, the reverse of zenity's, and the folder is an
  // argument of its own.
  EXPECT_EQ(arguments(), (std::vector<std::string>{(root / "bin" / "kdialog").string(), "--title", "Open a game",
                                                   "--getopenfilename", root.string(), "*.pgn|PGN files"}));

  // From here both programs are installed, so only XDG_CURRENT_DESKTOP can decide between them.
  install("zenity");
  const struct {
    const char* desktop;
    const char* used;
  } cases[] = {{"GNOME", "zenity"}, {"ubuntu:GNOME", "zenity"}, {"KDE", "kdialog"}, {"X-Generic:KDE", "kdialog"}};
  // The variable is a list parted by colons: X-Generic:KDE must be recognised by its second entry.
  for (const auto& c : cases) {
    ::setenv("XDG_CURRENT_DESKTOP", c.desktop, 1);
    EXPECT_EQ(DesktopFileChooser().choose({}).status, Status::chosen);
    EXPECT_EQ(fs::path(arguments().at(0)).filename(), c.used) << c.desktop;
  }
}

TEST_F(DesktopFileChooserTest, ClosingEndsAnOpenChooserAsCancelledAndPreventsTheNext) {
  install("zenity");
  answer("wait");
  DesktopFileChooser chooser;
  std::optional<FileChooser::Choice> got;
  // choose() blocks until the chooser ends, so it needs a thread of its own while this one calls
  // close().
  std::thread asking([&] { got = chooser.choose({}); });
  // Closed once the stand-in runs; it would sleep for a minute.
  while (!fs::exists(root / "args")) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  chooser.close();
  asking.join();
  EXPECT_EQ(got->status, Status::cancelled);
  // Removed so that the file can only come back if a second chooser is started.
  fs::remove(root / "args");
  EXPECT_EQ(chooser.choose({}).status, Status::cancelled);
  EXPECT_FALSE(fs::exists(root / "args")) << "started after it was closed";
}

TEST_F(DesktopFileChooserTest, AGameOpenedThroughZenityArrivesWithItsTextOnTheUiThread) {
  install("zenity");
  std::ofstream(root / "opened.pgn") << "[Event \"Casual\"]\n\n1. e4 e5 *\n";
  UiTaskQueue ui;
  UserFilePlaces places;
  places.stateFolder = root / "state";
  places.documentsFolder = [this] { return root; };
  HostUserFiles files(ui, std::make_unique<DesktopFileChooser>(), places);
  for (const auto& [said, status] : {std::pair{(root / "opened.pgn").string(), toolkit::FileText::Status::read},
                                     std::pair{std::string("cancel"), toolkit::FileText::Status::cancelled}}) {
    answer(said);
    std::optional<toolkit::FileText> got;
    files.openPgn([&](const toolkit::FileText& t) { got = t; });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The answer waits in the queue until runPending() is called here, and the time limit turns a
    // lost answer into a failed check instead of a hang.
    while (!got && std::chrono::steady_clock::now() < end) {
      ui.runPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(got.has_value()) << said;
    EXPECT_EQ(got->status, status) << said;
    if (status == toolkit::FileText::Status::read) {
      EXPECT_EQ(got->text, "[Event \"Casual\"]\n\n1. e4 e5 *\n");
      EXPECT_EQ(got->path, said);
    }
  }
}

}  // namespace
