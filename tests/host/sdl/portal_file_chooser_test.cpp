// The desktop portal's file chooser on a private session bus with a
// stand-in portal: the question carries the title, filters and start
// folder; the answer's address becomes a local path; a cancel, a close
// and a bus without a portal mean what they say.
#include "host/sdl/portal_file_chooser.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "host/sdl/desktop_file_chooser.h"
#include "tests/host/sdl/fake_portal.h"

namespace {

namespace fs = std::filesystem;
using Status = FileChooser::Choice::Status;

// Gives each test a folder and a bus of its own and points the session bus variable at that bus,
// so the chooser under test never reaches the user's real desktop.
class PortalFileChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path keeps tests that run at once in separate processes apart.
    root = fs::temp_directory_path() /
           ("brelo-portal-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    fs::create_directories(root);
    bus.emplace(root);
    // Skipping in SetUp leaves out the test's body, while TearDown still runs.
    if (bus->address().empty()) GTEST_SKIP() << "dbus-daemon is not installed";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus->address().c_str(), 1);
  }
  void TearDown() override {
    // The daemon ends before the folder that holds its socket and configuration is removed.
    bus.reset();
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    fs::remove_all(root);
  }

  fs::path root;
  std::optional<PrivateBus> bus;
};

TEST_F(PortalFileChooserTest, ThePortalIsAskedForAPgnFileInTheFolderAndItsAddressBecomesThePath) {
  // "%20" must come back as a space and "%25" as a single percent sign.
  FakePortal portal(bus->address(), 3, FakePortal::Answer::chosen, "file:///home/you/My%20Games/won%25.pgn");
  ASSERT_TRUE(portal.ready()) << portal.failure();
  const FileChooser::Choice got = PortalFileChooser().choose(root);
  EXPECT_EQ(got.status, Status::chosen) << got.error;
  EXPECT_EQ(got.path, "/home/you/My Games/won%.pgn");
  const FakePortal::Asked asked = portal.asked();
  EXPECT_EQ(asked.title, "Open a game");
  EXPECT_TRUE(asked.filters);
  EXPECT_EQ(asked.folder, root.string());
  EXPECT_FALSE(asked.token.empty());
}

TEST_F(PortalFileChooserTest, AnOlderPortalGetsNoStartFolderAndACancelIsACancel) {
  // Version 3 is sent the start folder in the test above; version 2 must not be, though choose()
  // is given the same root.
  FakePortal portal(bus->address(), 2, FakePortal::Answer::cancelled);
  ASSERT_TRUE(portal.ready()) << portal.failure();
  EXPECT_EQ(PortalFileChooser().choose(root).status, Status::cancelled);
  EXPECT_EQ(portal.asked().folder, "");
}

TEST_F(PortalFileChooserTest, AnAddressThatIsNotALocalFileIsRefused) {
  FakePortal portal(bus->address(), 3, FakePortal::Answer::chosen, "https://example.org/game.pgn");
  ASSERT_TRUE(portal.ready()) << portal.failure();
  const FileChooser::Choice got = PortalFileChooser().choose({});
  EXPECT_EQ(got.status, Status::failed);
  EXPECT_NE(got.error.find("https://example.org/game.pgn"), std::string::npos) << got.error;
}

TEST_F(PortalFileChooserTest, ClosingEndsTheOpenQuestionAtThePortalAsCancelled) {
  FakePortal portal(bus->address(), 3, FakePortal::Answer::waitForClose);
  ASSERT_TRUE(portal.ready()) << portal.failure();
  PortalFileChooser chooser;
  std::optional<FileChooser::Choice> got;
  // choose() blocks until the question ends, so it runs on its own thread. Waiting for OpenFile
  // first makes sure close() meets an open question; got is read only after the join.
  std::thread asking([&] { got = chooser.choose({}); });
  portal.waitForOpenFile();
  chooser.close();
  asking.join();
  EXPECT_EQ(got->status, Status::cancelled);
  // choose() may return before the portal has handled Close, so poll for up to 2000 x 5 ms = 10
  // seconds.
  for (int i = 0; i < 2000 && !portal.asked().closed; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(portal.asked().closed);
}

TEST_F(PortalFileChooserTest, WithoutAPortalOnTheBusTheChooserProgramsServe) {
  EXPECT_EQ(PortalFileChooser().choose({}).status, Status::noChooser) << "nobody owns the portal's name";
  FakePortal portal(bus->address(), 0, FakePortal::Answer::chosen, "file:///portal.pgn");
  ASSERT_TRUE(portal.ready()) << portal.failure();
  EXPECT_EQ(PortalFileChooser().choose({}).status, Status::noChooser) << "a portal without a file chooser";

  // A stand-in zenity, alone on PATH, answers instead.
  fs::create_directories(root / "bin");
  // The stream closes with this statement, so the script is complete before it is run. It needs
  // nothing from PATH: the shell has a full path and echo is built in.
  std::ofstream(root / "bin" / "zenity") << "#!/bin/sh\necho /home/you/zenity.pgn\n";
  ::chmod((root / "bin" / "zenity").c_str(), 0755);
  // Copied, because the setenv below may invalidate the pointer that getenv returned.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (root / "bin").c_str(), 1);
  const FileChooser::Choice got = DesktopFileChooser().choose({});
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(got.path, "/home/you/zenity.pgn");
}

TEST(PortalAddressTest, OnlyLocalFileAddressesBecomePathsPercentDecoded) {
  // An empty path means refused: another host, a cut-off or non-hex escape, or "%00", which would
  // end a C string early. Decoding is by bytes, so "%C3%A9" gives the two bytes of one UTF-8
  // letter.
  const struct {
    const char* uri;
    const char* path;
  } cases[] = {
      {"file:///home/you/game.pgn", "/home/you/game.pgn"},
      {"file:///home/you/My%20Games/%C3%A9t%C3%A9.pgn", "/home/you/My Games/\xC3\xA9t\xC3\xA9.pgn"},
      {"file://localhost/home/you/game.pgn", "/home/you/game.pgn"},
      {"file://otherhost/home/you/game.pgn", ""},
      {"file:///broken%2", ""},
      {"file:///broken%zz", ""},
      {"file:///with%00zero", ""},
      {"https://example.org/game.pgn", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PortalFileChooser::pathOfFileUri(c.uri), c.path) << c.uri;
}

TEST(PortalAddressTest, TheBusIsTheOneTheEnvironmentNamesAndNoOther) {
  // The runtime folder is pointed at a place that does not exist, so a real bus of the user cannot
  // be found there.
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string runtime = saved ? saved : "";
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("XDG_RUNTIME_DIR", "/nonexistent-runtime", 1);
  EXPECT_EQ(PortalFileChooser::sessionBusAddress(), "");
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus", 1);
  EXPECT_EQ(PortalFileChooser::sessionBusAddress(), "unix:path=/run/user/1000/bus");
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  // Restored only if it was set before.
  if (saved) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

}  // namespace
