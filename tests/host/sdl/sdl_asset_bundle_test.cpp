// The real image loader: decoded off the UI thread, delivered through the UI
// queue; a file that cannot be used leaves its slot empty and is named on the
// console with the reason, and a read that never ends holds up nothing.
#include "host/sdl/sdl_asset_bundle.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/support/png_bytes.h"

namespace {

using test_support::pngHeader;

// Keeps the console's lines in order so that a test can count and search them. It has no lock, so
// nothing may print while a test reads `lines`.
class LineConsole : public toolkit::Console {
 public:
  void print(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

// Tests build a small data folder, ask an SdlAssetBundle for images by path and let collect() run
// the UI queue, from which the completions fill a map from path to image. A null image in that map
// is a finished failure; a path absent from it has not been answered.
class AssetBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("brelo-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "assets/images");
    savePng("good.png", 7, 5);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path image(const std::string& name) const { return dir / "assets/images" / name; }

  void savePng(const std::string& name, int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, 0x80FF0000);
    ASSERT_EQ(IMG_SavePNG(surface, image(name).c_str()), 0);
    SDL_FreeSurface(surface);
  }

  // Runs the queue until `count` results are in or ten seconds pass.
  static void collect(UiTaskQueue& ui, const std::map<std::string, toolkit::ImagePtr>& results, std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Running out of time is no failure here, so callers check the results themselves. The map
    // counts paths, so asking for one path twice would count once.
    while (results.size() < count && std::chrono::steady_clock::now() < deadline) {
      ui.runPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  std::filesystem::path dir;
  LineConsole console;
};

TEST_F(AssetBundleTest, GoodImagesDecodeAndEachBadOneIsNamedWithItsReason) {
  savePng("widest.png", 4096, 1);
  std::ofstream(image("text.png")) << "this is not an image";
  // The signature is right and the bytes after it are not, so this gets past the check that
  // rejects text.png.
  std::ofstream(image("corrupt.png")) << "\x89PNG\r\n\x1a\n this is not an image";
  std::string truncated = pngHeader(7, 5);
  // Its declared 7 x 5 is within the limit, so the damage shows only when it is decoded.
  std::ofstream(image("truncated.png"), std::ios::binary) << truncated.substr(0, truncated.size() - 4);
  // Only the header is written. Decoded at four bytes a pixel, 100000 x 100000 would need 40 GB,
  // so the size must be refused before that.
  std::ofstream(image("huge.png"), std::ios::binary) << pngHeader(100000, 100000);
  std::ofstream(image("too-wide.png"), std::ios::binary) << pngHeader(4097, 1);
  // Opening a FIFO for reading plainly waits for a writer, and none comes here.
  ASSERT_EQ(::mkfifo(image("fifo.png").c_str(), 0644), 0);
  std::filesystem::create_directories(image("folder.png"));
  // The file exists, so the refusal of its path cannot come from a missing file.
  std::ofstream(dir / "outside.png") << "";

  const struct {
    const char* path;
    const char* reason;  // empty for an image that loads
  } cases[] = {
      {"assets/images/good.png", ""},
      {"assets/images/widest.png", ""},
      {"assets/images/text.png", "not a PNG image"},
      {"assets/images/corrupt.png", "damaged PNG header"},
      {"assets/images/truncated.png", "cannot decode it: "},
      {"assets/images/huge.png", "declared size 100000 x 100000 is larger than 4096 x 4096"},
      {"assets/images/too-wide.png", "declared size 4097 x 1 is larger than 4096 x 4096"},
      {"assets/images/fifo.png", "not a regular file"},
      {"assets/images/folder.png", "not a regular file"},
      {"assets/images/missing.png", "No such file or directory"},
      {"assets/images/../../outside.png", "the path leaves the data folder"},
      {"/etc/passwd", "the path leaves the data folder"},
  };
  UiTaskQueue ui;
  std::map<std::string, toolkit::ImagePtr> results;
  {
    SdlAssetBundle bundle(dir, ui, console);
    for (const auto& c : cases)
      bundle.loadImage(c.path,
                       [&results, path = c.path](toolkit::ImagePtr image) { results[path] = std::move(image); });
    EXPECT_TRUE(results.empty()) << "completions wait for the UI thread";
    collect(ui, results, std::size(cases));
  }
  // Checked first because results[...] below would quietly add a null entry for a path without an
  // answer.
  ASSERT_EQ(results.size(), std::size(cases));
  ASSERT_NE(results["assets/images/good.png"], nullptr);
  EXPECT_EQ(results["assets/images/good.png"]->width(), 7);
  EXPECT_EQ(results["assets/images/good.png"]->height(), 5);
  for (const auto& c : cases) {
    EXPECT_EQ(results[c.path] == nullptr, *c.reason != '\0') << c.path;
    if (*c.reason == '\0') continue;
    const std::string name = std::filesystem::path(c.path).filename().string();
    int named = 0;
    // Lines are matched by file name, which works while no failing name is part of another one.
    for (const auto& line : console.lines)
      if (line.find(name) != std::string::npos) {
        ++named;
        EXPECT_EQ(line.rfind("Cannot load image ", 0), 0u) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
      }
    EXPECT_EQ(named, 1) << c.path;
  }
  // The 12 rows less the two that load leave 10 lines, so nothing else may be printed.
  EXPECT_EQ(console.lines.size(), std::size(cases) - 2);
}

// A file on a stalled mount: its read blocks. The other images still arrive,
// the bundle goes at once, and the read's late end reaches nobody.
TEST_F(AssetBundleTest, AReadThatNeverEndsHoldsUpNeitherTheOthersNorTheEnd) {
  struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
  };
  // Shared, because the stalled read can still be using the gate after the bundle is gone.
  auto gate = std::make_shared<Gate>();
  const AssetFileReader stalling = [gate](const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes,
                                          std::string& error) {
    if (file.filename() == "stalled.png") {
      std::unique_lock<std::mutex> lock(gate->mutex);
      gate->opened.wait(lock, [&gate] { return gate->open; });
    }
    // Once the gate opens the stalled read goes through as usual, so its late end carries a good
    // image that must go nowhere.
    return readAssetFile(file, maxBytes, bytes, error);
  };
  std::filesystem::copy_file(image("good.png"), image("stalled.png"));
  std::atomic<int> posted = 0;
  UiTaskQueue ui([&posted] { ++posted; });
  std::map<std::string, toolkit::ImagePtr> results;
  auto bundle = std::make_unique<SdlAssetBundle>(dir, ui, console, stalling);
  for (const char* path : {"assets/images/stalled.png", "assets/images/good.png", "assets/images/missing.png"})
    bundle->loadImage(path, [&results, path](toolkit::ImagePtr image) { results[path] = std::move(image); });
  collect(ui, results, 2);
  EXPECT_NE(results["assets/images/good.png"], nullptr);
  EXPECT_EQ(results.count("assets/images/missing.png"), 1u);
  EXPECT_EQ(results.count("assets/images/stalled.png"), 0u);

  auto closing = std::async(std::launch::async, [&bundle] { bundle.reset(); });
  ASSERT_EQ(closing.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the bundle waited for the read";
  // Taken after the bundle is gone and before the gate opens, so a late post would raise the
  // count.
  const int before = posted;
  {
    std::lock_guard<std::mutex> lock(gate->mutex);
    // Set under the lock, or the reader could miss it between testing the flag and going to sleep.
    gate->open = true;
  }
  gate->opened.notify_all();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(posted, before);
  EXPECT_EQ(ui.runPending(), 0);
  EXPECT_EQ(results.count("assets/images/stalled.png"), 0u);
}

// The game can close while a decoded image waits for the UI thread.
TEST_F(AssetBundleTest, CompletionsOutliveTheBundleAndCanBeDropped) {
  std::atomic<int> posted = 0;
  UiTaskQueue ui([&posted] { ++posted; });
  int delivered = 0;
  // Waits without running the queue, so the completion is still pending when the bundle goes. One
  // post too many also gives false.
  const auto waitForPosts = [&posted](int count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (posted < count && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return posted == count;
  };
  {
    SdlAssetBundle bundle(dir, ui, console);
    bundle.loadImage("assets/images/good.png", [&delivered](toolkit::ImagePtr image) {
      EXPECT_NE(image, nullptr);
      ++delivered;
    });
    ASSERT_TRUE(waitForPosts(1));
  }
  EXPECT_EQ(ui.runPending(), 1);
  EXPECT_EQ(delivered, 1);

  {
    SdlAssetBundle bundle(dir, ui, console);
    // The counter runs on from the first bundle, so the post of this load is the second.
    bundle.loadImage("assets/images/good.png", [&delivered](toolkit::ImagePtr) { ++delivered; });
    ASSERT_TRUE(waitForPosts(2));
  }
  // Drops the completion without calling it, so `delivered` stays at 1.
  ui.discardPending();
  EXPECT_EQ(ui.runPending(), 0);
  EXPECT_EQ(delivered, 1);
}

TEST_F(AssetBundleTest, FileUrlsArePercentEncoded) {
  UiTaskQueue ui;
  // Nothing is loaded, so the folder need not exist. A raw # would begin a fragment and cut the
  // path short after the b.
  SdlAssetBundle bundle(dir / "a b#c", ui, console);
  const std::string url = bundle.fileUrl("assets/web/view.html");
  EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
  EXPECT_NE(url.find("/a%20b%23c/assets/web/view.html"), std::string::npos) << url;
}

}  // namespace
