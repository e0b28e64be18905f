// The opener is run only for allowed addresses, its answer arrives on
// the UI queue, and an answer that comes after the launcher is gone is
// dropped instead of reaching freed state.
#include "host/sdl/browser_launcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class BrowserLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("brelo-opener-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // An opener script that waits `seconds` and exits with `code`.
  std::string opener(const std::string& name, double seconds, int code) {
    const auto path = dir / name;
    std::ofstream(path) << "#!/bin/sh\nsleep " << seconds << "\nexit " << code << "\n";
    ::chmod(path.c_str(), 0755);
    return path.string();
  }

  // Runs the queue until an answer arrives or ten seconds pass.
  static std::optional<bool> answer(UiTaskQueue& ui, std::optional<bool>& result) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!result && std::chrono::steady_clock::now() < deadline) {
      ui.runPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return result;
  }

  std::filesystem::path dir;
};

// Which addresses are allowed is the shared policy's table; here it must be
// applied, and the opener must be installed.
TEST_F(BrowserLauncherTest, OpensOnlyAllowedAddressesAndOnlyWithAnOpener) {
  UiTaskQueue ui;
  BrowserLauncher launcher(ui, opener("open", 0, 0));
  EXPECT_TRUE(launcher.canOpen("https://example.org/view?m=e2e4_"));
  EXPECT_TRUE(launcher.canOpen("file:///usr/share/brelo/view.html?m="));
  EXPECT_FALSE(launcher.canOpen("javascript:alert(1)"));
  EXPECT_FALSE(launcher.canOpen("https://example.org/\nrm -rf /"));
  EXPECT_FALSE(BrowserLauncher(ui, (dir / "no-such-opener").string()).canOpen("https://example.org/"));
}

TEST_F(BrowserLauncherTest, TheOpenersExitCodeIsTheAnswer) {
  UiTaskQueue ui;
  for (const int code : {0, 3}) {
    BrowserLauncher launcher(ui, opener("exit" + std::to_string(code), 0, code));
    std::optional<bool> result;
    launcher.launch("https://example.org/", [&result](bool ok) { result = ok; });
    EXPECT_FALSE(result) << "answers wait for the UI thread";
    EXPECT_EQ(answer(ui, result), std::optional<bool>(code == 0));
  }
  std::optional<bool> result;
  BrowserLauncher(ui, (dir / "no-such-opener").string()).launch("https://example.org/", [&result](bool ok) {
    result = ok;
  });
  EXPECT_EQ(answer(ui, result), std::optional<bool>(false));
}

TEST_F(BrowserLauncherTest, AnAnswerAfterTheLauncherIsGoneIsDropped) {
  std::atomic<int> posted = 0;
  UiTaskQueue ui([&posted] { ++posted; });
  {
    BrowserLauncher launcher(ui, opener("slow", 0.3, 0));
    launcher.launch("https://example.org/", [](bool) { ADD_FAILURE() << "answered after the launcher went"; });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  EXPECT_EQ(posted, 0);
  EXPECT_EQ(ui.runPending(), 0);
}

}  // namespace
