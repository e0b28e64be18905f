// Local pages with a query are opened through a forwarding page in the cache
// folder; the page holds the address and nothing that could break out of it.
#include "host/common/view_forwarding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/common/file_url.h"

namespace {

std::string read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ViewForwardingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cache = std::filesystem::temp_directory_path() /
            ("brelo-cache-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(cache);
  }
  void TearDown() override { std::filesystem::remove_all(cache); }

  std::filesystem::path page() const { return cache / "brelo-chess" / "view-game.html"; }

  std::filesystem::path cache;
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
    const std::string address = addressToOpen(c.url, cache, error);
    EXPECT_EQ(address, c.forwarded ? fileUrl(page()) : c.url) << c.url;
    EXPECT_EQ(std::filesystem::exists(page()), c.forwarded) << c.url;
    EXPECT_EQ(error, "");
    std::filesystem::remove_all(cache);
  }
}

TEST_F(ViewForwardingTest, ThePageForwardsToTheWholeAddressAndIsReplacedEachTime) {
  std::string error;
  addressToOpen("file:///opt/v.html?m=e2e4_", cache, error);
  addressToOpen("file:///opt/v.html?m=e2e4_e7e5_", cache, error);
  const std::string text = read(page());
  EXPECT_NE(text.find("http-equiv=\"refresh\" content=\"0; url='file:///opt/v.html?m=e2e4_e7e5_'\""),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("href=\"file:///opt/v.html?m=e2e4_e7e5_\""), std::string::npos) << text;
  EXPECT_EQ(text.find("?m=e2e4_'"), std::string::npos) << "the earlier record is gone";
  EXPECT_FALSE(std::filesystem::exists(page().string() + ".part"));
}

TEST_F(ViewForwardingTest, QuotesAndMarkupInTheAddressStayInsideIt) {
  const std::string text = forwardingPage("file:///a b/v.html?m=e2e4_'\"><script>x&y=1");
  EXPECT_NE(text.find("url='file:///a%20b/v.html?m=e2e4_%27%22%3E%3Cscript%3Ex&amp;y=1'"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("<script"), std::string::npos) << text;
  EXPECT_EQ(text.find("e2e4_'"), std::string::npos) << text;
}

TEST_F(ViewForwardingTest, ALinkAtThePagesNameIsReplacedNotFollowed) {
  std::filesystem::create_directories(page().parent_path());
  const auto elsewhere = cache / "someone-elses-file";
  std::ofstream(elsewhere) << "keep";
  std::error_code ec;
  std::filesystem::create_symlink(elsewhere, page(), ec);
  if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
  std::string error;
  EXPECT_EQ(addressToOpen("file:///opt/v.html?m=e2e4_", cache, error), fileUrl(page()));
  EXPECT_EQ(read(elsewhere), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink(page()));
}

TEST_F(ViewForwardingTest, APageThatCannotBeWrittenIsAnErrorWithAReason) {
  std::filesystem::create_directories(cache);
  std::ofstream(cache / "brelo-chess") << "a file where the folder should be";
  for (const std::filesystem::path& folder : {std::filesystem::path(), cache}) {
    std::string error;
    EXPECT_EQ(addressToOpen("file:///opt/v.html?m=e2e4_", folder, error), "") << folder;
    EXPECT_NE(error, "") << folder;
  }
}

}  // namespace
