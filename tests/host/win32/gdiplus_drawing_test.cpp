// Decoding and drawing with GDI+: images keep their alpha, the canvas
// scales logical pixels, fades images, strokes outlines and measures and
// draws text with the bundled fonts, and the asset bundle hands back an
// empty slot for files it cannot use and says why.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/common/data_folder.h"
#include "host/win32/embedding/frame_buffer.h"
#include "host/win32/embedding/gdiplus_canvas.h"
#include "host/win32/embedding/gdiplus_fonts.h"
#include "host/win32/embedding/gdiplus_image.h"
#include "host/win32/embedding/gdiplus_session.h"
#include "host/win32/embedding/win32_asset_bundle.h"
#include "tests/host/common/text_canvas_checks.h"
#include "tests/support/png_bytes.h"

namespace {

using test_support::pngHeader;

// The build's data folder, whose assets hold the fonts.
std::filesystem::path dataDir() { return programFolder("") / BRELO_TEST_DATA_DIR; }

// 3 x 2 RGBA: opaque red, half-transparent green, transparent; a row of blue.
const unsigned char kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                              0x44, 0x52, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00,
                              0x00, 0x9d, 0x74, 0x66, 0x1a, 0x00, 0x00, 0x00, 0x16, 0x49, 0x44, 0x41, 0x54, 0x78,
                              0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x08, 0x1b, 0x18, 0x20, 0xe0, 0xff, 0x7f,
                              0x18, 0x06, 0x00, 0x6c, 0xb6, 0x09, 0x78, 0x83, 0x0e, 0x5a, 0x5d, 0x00, 0x00, 0x00,
                              0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// The length is given because the bytes contain zeros, where a view made from the pointer alone
// would end.
const std::string_view kGoodPng(reinterpret_cast<const char*>(kPng), sizeof kPng);

// Keeps the printed lines in order, so that tests can count them and check their wording.
class LineConsole : public toolkit::Console {
 public:
  void print(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

class GdiplusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gdiplus.started());
    // The process id keeps test processes that run side by side out of each other's folder. Tests
    // within one process reuse the name, which works because TearDown removes the folder.
    dir = std::filesystem::temp_directory_path() / ("brelo-gdiplus-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(dir / "assets" / "images");
    std::ofstream(dir / "assets" / "images" / "good.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(kPng), sizeof kPng);
    // Starts with the real eight-byte PNG signature, so it gets past a check of the signature and
    // fails on what follows.
    std::ofstream(dir / "assets" / "images" / "corrupt.png", std::ios::binary) << "\x89PNG\r\n\x1a\n not an image";
    // A good image outside the assets: when loading it is refused, the cause can only be its path.
    std::ofstream(dir / "outside.png", std::ios::binary).write(reinterpret_cast<const char*>(kPng), sizeof kPng);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // The colour of one pixel of the buffer as 0xRRGGBB.
  static unsigned pixel(const FrameBuffer& buffer, int x, int y) {
    // A COLORREF holds blue in its high byte and red in its low one, so the channels are swapped
    // here. A point outside the bitmap gives CLR_INVALID, which would read as white.
    const COLORREF c = GetPixel(buffer.dc(), x, y);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }

  GdiplusSession gdiplus;
  std::filesystem::path dir;
};

TEST_F(GdiplusTest, DecodedPixelsArePremultipliedAndBadBytesDecodeToNothing) {
  std::string error;
  const DecodedPixels good = decodeImage(kGoodPng, error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(good.width, 3);
  ASSERT_EQ(good.height, 2);
  ASSERT_EQ(good.pixels.size(), 6u);
  EXPECT_EQ(good.pixels[0], 0xFFFF0000u);
  EXPECT_EQ(good.pixels[1] >> 24, 0x80u);
  // Full green at alpha 0x80 is stored as 255 * 128 / 255 = 128; the tolerance of 1 allows for
  // rounding.
  EXPECT_NEAR(static_cast<int>((good.pixels[1] >> 8) & 0xFF), 0x80, 1) << "green scaled by its alpha";
  EXPECT_EQ(good.pixels[2], 0u);
  // Index 3 starts the second row, as the image is 3 pixels wide.
  EXPECT_EQ(good.pixels[3], 0xFF0000FFu);
  // Three ways to be bad: junk behind a signature, no bytes at all, and a good file cut off at
  // byte 40, after its complete header and within the start of its pixel data chunk.
  for (const std::string_view bad :
       {std::string_view("\x89PNG\r\n\x1a\n not an image"), std::string_view(), kGoodPng.substr(0, 40)}) {
    std::string why;
    EXPECT_TRUE(decodeImage(bad, why).pixels.empty()) << bad.size();
    EXPECT_EQ(why.rfind("cannot decode it: ", 0), 0u) << why;
  }
}

TEST_F(GdiplusTest, TheCanvasDrawsInLogicalPixelsTimesTheRatio) {
  FrameBuffer buffer;
  ASSERT_TRUE(buffer.resize(60, 40));
  std::string error;
  GdiplusImage image(decodeImage(kGoodPng, error));
  {
    // The block ends the life of the Graphics before GetPixel reads the buffer, so no drawing is
    // still held back by GDI+.
    Gdiplus::Graphics graphics(buffer.dc());
    graphics.Clear(Gdiplus::Color(255, 0, 0, 0));
    LineConsole console;
    GdiplusFonts fonts(dir, console);
    GdiplusCanvas canvas(graphics, 2.0, fonts);
    // The four numbers are left, top, right and bottom. At ratio 2 this covers pixels 2 to 9 each
    // way, so (1, 1) stays black and (5, 5) is painted.
    canvas.fillRect({1, 1, 5, 5}, 0xFFFF0000);
    // Alpha 0x80 leaves 127/255 of the red, 0x7F, and adds 0x80 of blue.
    canvas.fillRect({1, 1, 5, 5}, 0x800000FF);  // half blue over red
    // The top edge lies at pixel row 4 and the line is 4 pixels thick, so it covers rows 2 to 5.
    canvas.strokeRect({10, 2, 20, 12}, 0xFF00FF00, 2);
    canvas.drawImage(image, {0, 14, 6, 18}, 1.0);
    canvas.drawImage(image, {10, 14, 16, 18}, 0.5);
  }
  EXPECT_EQ(pixel(buffer, 1, 1), 0x000000u) << "outside the scaled rectangle";
  const unsigned mixed = pixel(buffer, 5, 5);
  EXPECT_NEAR(static_cast<int>(mixed >> 16), 0x7F, 2);
  EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 0x80, 2);
  EXPECT_EQ(pixel(buffer, 20, 4), 0x00FF00u) << "the outline's top band, centred on the edge";
  EXPECT_EQ(pixel(buffer, 30, 14), 0x000000u) << "the outline's inside stays empty";
  // The image, 3 x 2 scaled to 12 x 8 pixels: smoothing blends neighbours,
  // so only what dominates each corner is certain.
  const unsigned red = pixel(buffer, 0, 28), clear = pixel(buffer, 11, 28), blue = pixel(buffer, 6, 35);
  EXPECT_GT(red >> 16, 0xC0u) << std::hex << red;
  EXPECT_LT(red & 0xFF, 0x40u) << std::hex << red;
  EXPECT_LT(clear >> 16, 0x40u) << "the transparent corner shows the background: " << std::hex << clear;
  EXPECT_GT(blue & 0xFF, 0xC0u) << std::hex << blue;
  // The same spot as `blue` in the second copy, 20 pixels further right. Over black, an opacity of
  // 0.5 halves the channel.
  const unsigned faded = pixel(buffer, 26, 35);
  EXPECT_NEAR(static_cast<double>(faded & 0xFF), (blue & 0xFF) / 2.0, 3) << "faded to half";
}

// A canvas on a frame buffer of 200 x 60 logical pixels at `ratio`, whose
// pixels are read back in one piece.
class TextTarget {
 public:
  TextTarget(GdiplusFonts& fonts, double ratio) : ratio_(ratio) {
    // The buffer gets its size before the Graphics is made on its device context.
    buffer_.resize(static_cast<int>(200 * ratio), static_cast<int>(60 * ratio));
    graphics_ = std::make_unique<Gdiplus::Graphics>(buffer_.dc());
    canvas_ = std::make_unique<GdiplusCanvas>(*graphics_, ratio, fonts);
  }
  toolkit::Canvas& canvas() { return *canvas_; }
  // Hands the checks two functions: the second copies the buffer into `read_`, the first looks up
  // one pixel there. The copy has to run before the first lookup, and again after more drawing.
  // Both hold `this`, so the result must not outlive the target.
  text_checks::Pixels pixels() {
    return {buffer_.width(), buffer_.height(), ratio_,
            [this](int x, int y) { return read_[static_cast<std::size_t>(y) * buffer_.width() + x] & 0xFFFFFF; },
            [this] {
              // GDI+ may still hold drawing back, and GetDIBits would then copy an unfinished
              // picture.
              graphics_->Flush(Gdiplus::FlushIntentionSync);
              BITMAPINFO info{};
              info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
              info.bmiHeader.biWidth = buffer_.width();
              // A negative height puts the top row first, which the lookup's y * width + x relies
              // on. With 32 bits to a pixel the rows need no padding.
              info.bmiHeader.biHeight = -buffer_.height();  // top down
              info.bmiHeader.biPlanes = 1;
              info.bmiHeader.biBitCount = 32;
              info.bmiHeader.biCompression = BI_RGB;
              read_.assign(static_cast<std::size_t>(buffer_.width()) * buffer_.height(), 0);
              GetDIBits(buffer_.dc(), static_cast<HBITMAP>(GetCurrentObject(buffer_.dc(), OBJ_BITMAP)), 0,
                        buffer_.height(), read_.data(), &info, DIB_RGB_COLORS);
            }};
  }

 private:
  double ratio_;
  // The order of these members matters: they are destroyed in reverse, the canvas before the
  // Graphics it draws on, and that before the buffer.
  FrameBuffer buffer_;
  std::unique_ptr<Gdiplus::Graphics> graphics_;
  std::unique_ptr<GdiplusCanvas> canvas_;
  std::vector<std::uint32_t> read_;
};

TEST_F(GdiplusTest, TheCanvasMeasuresTextLikeAFontAtEachScale) {
  LineConsole console;
  GdiplusFonts fonts(dataDir(), console);
  // No line means no font was complained about. The streamed front() is evaluated only on failure,
  // when there is a line to show.
  EXPECT_TRUE(console.lines.empty()) << console.lines.front();
  toolkit::Size at[2];
  for (const double ratio : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE("ratio " + std::to_string(ratio));
    TextTarget target(fonts, ratio);
    text_checks::expectMeasuresLikeAFont(target.canvas());
    // The comparison serves as the index: ratio 1 fills at[0] and ratio 2 fills at[1]. Ratio 1.5
    // only goes through the shared checks.
    if (ratio != 1.5) at[ratio == 2.0] = target.canvas().measureText("1. e4 e5 2. Nf3", text_checks::kRegular);
  }
  EXPECT_NEAR(at[1].width, at[0].width, 0.05 * at[0].width) << "the same logical width at 2x";
  EXPECT_NEAR(at[1].height, at[0].height, 1);
}

TEST_F(GdiplusTest, TheCanvasDrawsLinesInPlaceInTheirColourAtEachScale) {
  LineConsole console;
  GdiplusFonts fonts(dataDir(), console);
  for (const double ratio : {1.0, 2.0}) {
    SCOPED_TRACE("ratio " + std::to_string(ratio));
    TextTarget target(fonts, ratio);
    text_checks::expectDrawsLinesInPlace(target.canvas(), target.pixels());
  }
}

TEST_F(GdiplusTest, BrokenFontFilesAreNamedWithTheReasonAndDrawNothing) {
  std::filesystem::create_directories(dir / "assets" / "fonts");
  // Only the bold file is written, so the regular one is missing and the bold one is unreadable:
  // two kinds of failure, each owing one console line, regular first.
  std::ofstream(dir / "assets" / "fonts" / "DejaVuSans-Bold.ttf", std::ios::binary) << "not a font";
  LineConsole console;
  GdiplusFonts fonts(dir, console);
  ASSERT_EQ(console.lines.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const std::filesystem::path file =
        dir / (i == 0 ? "assets/fonts/DejaVuSans.ttf" : "assets/fonts/DejaVuSans-Bold.ttf");
    EXPECT_EQ(console.lines[i].rfind("Cannot load font " + file.string() + ": ", 0), 0u) << console.lines[i];
  }
  TextTarget target(fonts, 1);
  for (const toolkit::Font font : {text_checks::kRegular, text_checks::kBold}) {
    EXPECT_EQ(target.canvas().measureText("e4", font).width, 0);
    // White text on fresh black makes the smallest trace of a glyph count as ink.
    target.canvas().fillRect({0, 0, 200, 60}, 0xFF000000);
    target.canvas().drawText("e4", {0, 0, 200, 60}, font, 0xFFFFFFFF);
    EXPECT_FALSE(text_checks::inkOf(target.pixels()).any());
  }
}

// The same checks as the other host's: each file that cannot be used is
// named on the console with its reason, and a declared size the game cannot
// use is refused before decoding.
TEST_F(GdiplusTest, TheBundleDeliversImagesOnTheUiQueueAndNamesEachBadOneWithItsReason) {
  const auto images = dir / "assets" / "images";
  std::ofstream(images / "text.png") << "this is not an image";
  // Just a header that claims the size, so the refusal must come from the declared numbers. The
  // next file is one pixel over the limit in width alone.
  std::ofstream(images / "huge.png", std::ios::binary) << pngHeader(100000, 100000);
  std::ofstream(images / "too-wide.png", std::ios::binary) << pngHeader(4097, 1);
  std::ofstream(images / "truncated.png", std::ios::binary) << kGoodPng.substr(0, 40);
  std::filesystem::create_directories(images / "folder.png");
  const struct {
    const char* path;
    const char* reason;  // empty for an image that loads; nullptr: the system's reason
  } cases[] = {
      {"assets/images/good.png", ""},
      {"assets/images/text.png", "not a PNG image"},
      {"assets/images/corrupt.png", "damaged PNG header"},
      {"assets/images/truncated.png", "cannot decode it: "},
      {"assets/images/huge.png", "declared size 100000 x 100000 is larger than 4096 x 4096"},
      {"assets/images/too-wide.png", "declared size 4097 x 1 is larger than 4096 x 4096"},
      {"assets/images/folder.png", nullptr},
      {"assets/images/missing.png", nullptr},
      {"assets/images/../../outside.png", "the path leaves the data folder"},
      {"C:\\Windows\\win.ini", "the path leaves the data folder"},
  };
  // The queue, the console and the results are declared outside the bundle's block, so they
  // outlive the bundle and the callbacks that write to them.
  UiTaskQueue ui;
  LineConsole console;
  std::map<std::string, toolkit::ImagePtr> results;
  {
    Win32AssetBundle bundle(dir, ui, console);
    for (const auto& c : cases)
      bundle.loadImage(c.path,
                       [&results, path = c.path](toolkit::ImagePtr image) { results[path] = std::move(image); });
    // Nothing has run the queue yet, so a result here would mean that a callback was called
    // directly from loadImage or from another thread.
    EXPECT_TRUE(results.empty()) << "completions wait for the UI thread";
    // A completion that got lost ends the wait after ten seconds and fails the size check below,
    // instead of hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (results.size() < std::size(cases) && std::chrono::steady_clock::now() < deadline) {
      ui.runPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(bundle.fileUrl("assets/web/view.html").rfind("file:///", 0), 0u);
  }
  // Every case has a path of its own, so the map reaches the number of cases only when each
  // callback has run.
  ASSERT_EQ(results.size(), std::size(cases));
  ASSERT_NE(results["assets/images/good.png"], nullptr);
  EXPECT_EQ(results["assets/images/good.png"]->width(), 3);
  for (const auto& c : cases) {
    // An empty reason marks the image that loads. A null one marks a failure whose wording comes
    // from the system, so for it only the ": " before the reason is checked.
    const bool loads = c.reason != nullptr && *c.reason == '\0';
    EXPECT_EQ(results[c.path] == nullptr, !loads) << c.path;
    if (loads) continue;
    // Lines are matched by the bare file name, which works because no case's name is contained in
    // another's.
    const std::string name = std::filesystem::path(c.path).filename().string();
    int named = 0;
    for (const auto& line : console.lines)
      if (line.find(name) != std::string::npos) {
        ++named;
        EXPECT_EQ(line.rfind("Cannot load image ", 0), 0u) << line;
        EXPECT_NE(line.find(std::string(": ") + (c.reason ? c.reason : "")), std::string::npos) << line;
      }
    EXPECT_EQ(named, 1) << c.path;
  }
  // Ten cases with one good image make nine lines, so this also catches a line that names none of
  // the files.
  EXPECT_EQ(console.lines.size(), std::size(cases) - 1);
}

}  // namespace
