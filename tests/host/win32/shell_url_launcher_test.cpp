// The shell gets only allowed addresses, in UTF-16; its answer arrives on
// the UI queue, and an answer after the launcher is gone is dropped.
#include "host/win32/web_link_plugin/shell_url_launcher.h"

#include <gtest/gtest.h>

#include "host/common/file_url.h"
#include "host/win32/wide_text.h"

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <optional>
#include <thread>

namespace {

// Runs the UI queue on the calling thread until a callback has filled result. After ten seconds it
// gives up and returns the empty optional, which equals neither true nor false, so a lost answer
// fails the test instead of hanging it.
std::optional<bool> answer(UiTaskQueue& ui, std::optional<bool>& result) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!result && std::chrono::steady_clock::now() < deadline) {
    ui.runPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return result;
}

}  // namespace

TEST(ShellUrlLauncher, OnlyAllowedAddressesReachTheShell) {
  UiTaskQueue ui;
  std::vector<std::wstring> opened;
  // This shell accepts whatever it is given, so a false answer to launch must come from the
  // launcher itself.
  ShellUrlLauncher launcher(ui,
                            [&opened](const std::wstring& address) {
                              opened.push_back(address);
                              return true;
                            },
                            {});
  const struct {
    const char* url;
    // What canLaunch must answer, while opens is what launch must answer. They differ in the last
    // row: the byte C3 begins a two-byte UTF-8 sequence that is never finished, so it has no
    // UTF-16 form.
    bool allowed;
    bool opens;
  } cases[] = {
      {"https://example.org/view?m=e2e4_", true, true},
      {"file:///C:/Program%20Files/brelo/data/assets/web/about.html", true, true},
      {"https://example.org/\r\ncalc.exe", false, false},
      {"C:\\Windows\\System32\\calc.exe", false, false},
      {"javascript:alert(1)", false, false},
      {"https://example.org/\xC3", true, false},  // allowed, but no text the shell can take
  };
  for (const auto& c : cases) {
    std::optional<bool> can, result;
    launcher.canLaunch(c.url, [&can](bool ok) { can = ok; });
    launcher.launch(c.url, [&result](bool ok) { result = ok; });
    EXPECT_EQ(answer(ui, result), std::optional<bool>(c.opens)) << c.url;
    // Read without a wait of its own: canLaunch was asked first, so its answer must be there once
    // launch's is.
    EXPECT_EQ(can, std::optional<bool>(c.allowed)) << c.url;
  }
  const std::vector<std::wstring> expected = {L"https://example.org/view?m=e2e4_",
                                              L"file:///C:/Program%20Files/brelo/data/assets/web/about.html"};
  // Comparing whole vectors checks count and order too: the four other rows add nothing, and %20
  // arrives still escaped.
  EXPECT_EQ(opened, expected);
}

// The shell drops the query of a local page: the game's record reaches the
// View page through a forwarding page in the game's folder for pages.
TEST(ShellUrlLauncher, ALocalPageWithAQueryOpensThroughTheForwardingPage) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path cache =
      std::filesystem::temp_directory_path() / ("brelo-shell-cache-" + std::to_string(GetCurrentProcessId()));
  UiTaskQueue ui;
  std::vector<std::wstring> opened;
  std::optional<bool> result;
  {
    ShellUrlLauncher launcher(
        ui,
        [&opened](const std::wstring& address) {
          opened.push_back(address);
          return true;
        },
        cache);
    launcher.launch("file:///C:/brelo/data/assets/web/view.html?m=e2e4_e7e5_", [&result](bool ok) { result = ok; });
    EXPECT_EQ(answer(ui, result), std::optional<bool>(true));
  }
  const std::filesystem::path page = cache / kForwardingPage;
  ASSERT_EQ(opened.size(), 1u);
  // The shell gets the plain address of the page on disk; the query travels only inside that page.
  EXPECT_EQ(opened[0], toUtf16(fileUrl(page)));
  std::ifstream in(page);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(content.find("file:///C:/brelo/data/assets/web/view.html?m=e2e4_e7e5_"), std::string::npos) << content;
  // Windows does not delete a file this stream still holds open, and remove_all would then throw.
  in.close();
  std::filesystem::remove_all(cache);
}

TEST(ShellUrlLauncher, TheShellsRefusalIsTheAnswer) {
  UiTaskQueue ui;
  ShellUrlLauncher launcher(ui, [](const std::wstring&) { return false; });
  std::optional<bool> result;
  launcher.launch("https://example.org/", [&result](bool ok) { result = ok; });
  // Checks that the optional is empty, not that it holds false: nothing has run the queue yet.
  EXPECT_FALSE(result) << "answers wait for the UI thread";
  EXPECT_EQ(answer(ui, result), std::optional<bool>(false));
}

TEST(ShellUrlLauncher, AnAnswerAfterTheLauncherIsGoneIsDropped) {
  std::atomic<int> posted = 0;
  UiTaskQueue ui([&posted] { ++posted; });
  {
    ShellUrlLauncher launcher(ui, [](const std::wstring&) {
      // Keeps the shell busy long enough for the launcher to leave its scope before the answer is
      // ready.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      return true;
    });
    launcher.launch("https://example.org/", [](bool) { ADD_FAILURE() << "answered after the launcher went"; });
  }
  // No post at all means the answer was dropped before it reached the queue, not skipped when the
  // queue ran.
  EXPECT_EQ(posted, 0);
  EXPECT_EQ(ui.runPending(), 0);
}
