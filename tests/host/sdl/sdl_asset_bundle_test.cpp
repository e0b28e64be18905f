// The real image loader: decoded off the UI thread, delivered through the UI
// queue, and nothing but an empty slot for files that are missing, corrupt or
// outside the bundle.
#include "host/sdl/sdl_asset_bundle.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include <unistd.h>

namespace {

class AssetBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("brelo-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "assets/images");
    target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(image, nullptr, 0x80FF0000);
    ASSERT_EQ(IMG_SavePNG(image, (dir / "assets/images/good.png").c_str()), 0);
    SDL_FreeSurface(image);
    std::ofstream(dir / "assets/images/corrupt.png") << "\x89PNG\r\n\x1a\n this is not an image";
    std::ofstream(dir / "outside.png") << "";
  }
  void TearDown() override {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    std::filesystem::remove_all(dir);
  }

  std::filesystem::path dir;
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(AssetBundleTest, GoodImagesDecodeAndBadOnesLeaveTheSlotEmpty) {
  UiTaskQueue ui;
  std::map<std::string, toolkit::ImagePtr> results;
  {
    SdlAssetBundle bundle(dir, renderer, ui);
    for (const char* path : {"assets/images/good.png", "assets/images/corrupt.png", "assets/images/missing.png",
                             "assets/images/../../outside.png", "/etc/passwd"})
      bundle.loadImage(path, [&results, path](toolkit::ImagePtr image) { results[path] = std::move(image); });
    EXPECT_TRUE(results.empty()) << "completions wait for the UI thread";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (results.size() < 5 && std::chrono::steady_clock::now() < deadline) {
      ui.runPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  ASSERT_EQ(results.size(), 5u);
  ASSERT_NE(results["assets/images/good.png"], nullptr);
  EXPECT_EQ(results["assets/images/good.png"]->width(), 7);
  EXPECT_EQ(results["assets/images/good.png"]->height(), 5);
  EXPECT_EQ(results["assets/images/corrupt.png"], nullptr);
  EXPECT_EQ(results["assets/images/missing.png"], nullptr);
  EXPECT_EQ(results["assets/images/../../outside.png"], nullptr);
  EXPECT_EQ(results["/etc/passwd"], nullptr);
}

// The game can close while a decoded image waits for the UI thread.
TEST_F(AssetBundleTest, CompletionsOutliveTheBundleAndCanBeDropped) {
  std::atomic<int> posted = 0;
  UiTaskQueue ui([&posted] { ++posted; });
  int delivered = 0;
  const auto waitForPosts = [&posted](int count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (posted < count && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return posted == count;
  };
  {
    SdlAssetBundle bundle(dir, renderer, ui);
    bundle.loadImage("assets/images/good.png", [&delivered](toolkit::ImagePtr image) {
      EXPECT_NE(image, nullptr);
      ++delivered;
    });
    ASSERT_TRUE(waitForPosts(1));
  }
  EXPECT_EQ(ui.runPending(), 1);
  EXPECT_EQ(delivered, 1);

  {
    SdlAssetBundle bundle(dir, renderer, ui);
    bundle.loadImage("assets/images/good.png", [&delivered](toolkit::ImagePtr) { ++delivered; });
    ASSERT_TRUE(waitForPosts(2));
  }
  ui.discardPending();
  EXPECT_EQ(ui.runPending(), 0);
  EXPECT_EQ(delivered, 1);
}

TEST_F(AssetBundleTest, FileUrlsArePercentEncoded) {
  UiTaskQueue ui;
  SdlAssetBundle bundle(dir / "a b#c", renderer, ui);
  const std::string url = bundle.fileUrl("assets/web/view.html");
  EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
  EXPECT_NE(url.find("/a%20b%23c/assets/web/view.html"), std::string::npos) << url;
}

}  // namespace
