// Local pages with a query are opened through a forwarding page in the
// game's folder for pages; the page holds the address and nothing that could
// break out of it.
#include "host/common/view_forwarding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "host/common/file_url.h"
#include "tests/support/test_files.h"

namespace {

using test_support::readFile;

// Each test works in a temporary folder named after itself and hands `pages`, a folder inside it,
// to addressToOpen() with an address and an error string. The checks then compare the returned
// address with what lies on the disk at page().
class ViewForwardingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cache = std::filesystem::temp_directory_path() /
            ("brelo-cache-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was cut short skips TearDown(), and its old page would still be found by the
    // exists() checks.
    std::filesystem::remove_all(cache);
    // Only the path is set. Neither folder exists yet, so the first forwarded address shows that
    // the page's folder is made on demand.
    pages = cache / "brelo-chess";
  }
  void TearDown() override { std::filesystem::remove_all(cache); }

  std::filesystem::path page() const { return pages / "view-game.html"; }
  // What the page's folder holds, by name.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(page().parent_path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path cache;
  std::filesystem::path pages;
};

TEST_F(ViewForwardingTest, OnlyLocalAddressesWithAQueryOrFragmentAreForwarded) {
  const struct {
    const char* url;
    bool forwarded;
  } cases[] = {
      {"file:///opt/brelo/data/assets/web/view.html?m=e2e4_", true},
      {"file:///opt/brelo/data/assets/web/view.html?m=", true},
      {"FILE:///opt/brelo/view.html?m=e2e4_", true},
      {"file:///opt/brelo/view.html#end", true},
      {"file:///opt/brelo/data/assets/web/about.html", false},
      {"https://example.org/view?m=e2e4_", false},
      {"http://example.org/view?m=e2e4_", false},
  };
  for (const auto& c : cases) {
    std::string error;
    const std::string address = addressToOpen(c.url, pages, error);
    // A forwarded address comes back as the URL of the page, such as that of view-game.html for
    // view.html#end, while about.html without a query comes back unchanged.
    EXPECT_EQ(address, c.forwarded ? fileUrl(page()) : c.url) << c.url;
    EXPECT_EQ(std::filesystem::exists(page()), c.forwarded) << c.url;
    EXPECT_EQ(error, "");
    // The page of one row must not be there for the next: about.html follows a forwarded row and
    // expects no page.
    std::filesystem::remove_all(cache);
  }
}

TEST_F(ViewForwardingTest, ThePageForwardsToTheWholeAddressAndIsReplacedEachTime) {
  std::string error;
  addressToOpen("file:///opt/v.html?m=e2e4_", pages, error);
  addressToOpen("file:///opt/v.html?m=e2e4_e7e5_", pages, error);
  const std::string text = readFile(page());
  EXPECT_NE(text.find("http-equiv=\"refresh\" content=\"0; url='file:///opt/v.html?m=e2e4_e7e5_'\""), std::string::npos)
      << text;
  EXPECT_NE(text.find("href=\"file:///opt/v.html?m=e2e4_e7e5_\""), std::string::npos) << text;
  // The quote matters: the new address also begins with ?m=e2e4_, but there e7e5_ follows, so only
  // the old address ends in ?m=e2e4_'.
  EXPECT_EQ(text.find("?m=e2e4_'"), std::string::npos) << "the earlier record is gone";
  EXPECT_EQ(entries(), std::vector<std::string>{"view-game.html"}) << "no file left half-way";
}

TEST_F(ViewForwardingTest, QuotesAndMarkupInTheAddressStayInsideIt) {
  const std::string text = forwardingPage("file:///a b/v.html?m=e2e4_'\"><script>x&y=1");
  // The quotes and angle brackets are percent-encoded, while the ampersand stays part of the
  // address and is only escaped for HTML, which the browser undoes when it reads the page.
  EXPECT_NE(text.find("url='file:///a%20b/v.html?m=e2e4_%27%22%3E%3Cscript%3Ex&amp;y=1'"), std::string::npos) << text;
  EXPECT_EQ(text.find("<script"), std::string::npos) << text;
  // A raw quote here would end the url='...' value early and leave the rest of the address outside
  // it.
  EXPECT_EQ(text.find("e2e4_'"), std::string::npos) << text;
}

// Someone else's file behind a link at the page's name or at the name of
// the page being written stays as it is; the page is written anyway.
TEST_F(ViewForwardingTest, LinksInTheFolderAreReplacedOrLeftAloneNeverFollowed) {
  for (const char* at : {"view-game.html", "view-game.html.part"}) {
    std::filesystem::create_directories(page().parent_path());
    const auto elsewhere = cache / "someone-elses-file";
    std::ofstream(elsewhere) << "keep";
    std::error_code ec;
    std::filesystem::create_symlink(elsewhere, page().parent_path() / at, ec);
    if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
    std::string error;
    EXPECT_EQ(addressToOpen("file:///opt/v.html?m=e2e4_", pages, error), fileUrl(page())) << at << ": " << error;
    EXPECT_EQ(readFile(elsewhere), "keep") << at;
    EXPECT_FALSE(std::filesystem::is_symlink(page())) << at;
    EXPECT_NE(readFile(page()).find("?m=e2e4_"), std::string::npos) << at;
    // A page left from the first round would satisfy the second round's checks even if nothing was
    // written.
    std::filesystem::remove_all(cache);
  }
}

#ifndef _WIN32
// A FIFO without a reader would hold an open for writing for ever.
TEST_F(ViewForwardingTest, AFifoInTheFolderIsNeverOpened) {
  std::filesystem::create_directories(page().parent_path());
  const auto fifo = page().parent_path() / "view-game.html.part";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto writing = std::async(std::launch::async, [this] {
    std::string error;
    return addressToOpen("file:///opt/v.html?m=e2e4_", pages, error);
  });
  if (writing.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // Lets the blocked open go on, so that the test can end.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // The read end is closed only after the writer has finished, so that the writer keeps a reader
    // to the end.
    writing.wait();
    ::close(reader);
    FAIL() << "writing the page waited on the FIFO";
  }
  EXPECT_EQ(writing.get(), fileUrl(page()));
  // Renaming the .part name into place would have moved the FIFO, so the page must have been
  // written under another name.
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_NE(readFile(page()).find("?m=e2e4_"), std::string::npos);
}
#endif

TEST_F(ViewForwardingTest, APageThatCannotBeWrittenIsAnErrorWithAReason) {
  std::filesystem::create_directories(cache);
  std::ofstream(cache / "brelo-chess") << "a file where the folder should be";
  // One folder is not given at all, the other cannot be made because a plain file has its name.
  for (const std::filesystem::path& folder : {std::filesystem::path(), pages}) {
    std::string error;
    EXPECT_EQ(addressToOpen("file:///opt/v.html?m=e2e4_", folder, error), "") << folder;
    EXPECT_NE(error, "") << folder;
  }
}

}  // namespace
