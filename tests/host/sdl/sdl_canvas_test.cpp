// The SDL canvas's text: measured and drawn with the bundled fonts at the
// display's pixel size, each line rendered once while it stays on screen;
// missing or broken font files are named and draw nothing.
#include "host/sdl/sdl_canvas.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "host/common/data_folder.h"
#include "tests/host/common/text_canvas_checks.h"

namespace {

// The tests load SdlFonts with a LineConsole that keeps whatever the loading reports, then draw
// through a Target, which renders into memory at a chosen ratio. The shared text_checks work on
// the Target's canvas and read the result back through its pixels(). Each SdlFonts is declared
// before the Targets that use it and so outlives them, and one set of fonts serves several ratios.
// The cache is judged by its number of entries after a run of pictures.
class LineConsole : public toolkit::Console {
 public:
  void print(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

// The build's data folder, whose assets hold the fonts.
std::filesystem::path dataDir() { return programFolder("") / BRELO_TEST_DATA_DIR; }

// A software renderer on a surface of 200 x 60 logical pixels at `ratio`.
// The members go in reverse order: the lines' textures before their renderer.
class Target {
 public:
  // The surface is sized in physical pixels, 300 x 90 at ratio 1.5, while the canvas is given the
  // ratio and takes logical coordinates.
  Target(SdlFonts& fonts, double ratio)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(200 * ratio), static_cast<int>(60 * ratio), 32,
                                                SDL_PIXELFORMAT_ARGB8888),
                 SDL_FreeSurface),
        renderer_(SDL_CreateSoftwareRenderer(surface_.get()), SDL_DestroyRenderer),
        cache_(renderer_.get(), fonts),
        canvas_(renderer_.get(), ratio, cache_),
        ratio_(ratio) {}

  toolkit::Canvas& canvas() { return canvas_; }
  SdlTextCache& cache() { return cache_; }
  // The result holds functions that point into this Target, so it must not outlive it.
  text_checks::Pixels pixels() {
    SDL_Surface* s = surface_.get();
    // The pitch is in bytes, so dividing by 4 turns it into 32-bit pixels; the mask drops alpha
    // and leaves 0xRRGGBB. The last function flushes queued drawing and has to run before pixels
    // are read.
    return {s->w, s->h, ratio_,
            [s](int x, int y) { return static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x] & 0xFFFFFF; },
            [this] { SDL_RenderFlush(renderer_.get()); }};
  }

 private:
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_;
  std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer_;
  SdlTextCache cache_;
  SdlCanvas canvas_;
  double ratio_;
};

TEST(SdlCanvasText, MeasuresLikeAFontAtEachScale) {
  LineConsole console;
  SdlFonts fonts(dataDir(), console);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(console.lines.empty()) << console.lines.front();
  for (const double ratio : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE("ratio " + std::to_string(ratio));
    Target target(fonts, ratio);
    text_checks::expectMeasuresLikeAFont(target.canvas());
  }
  // The same logical size at every scale, within a pixel's rounding.
  const toolkit::Size one = fonts.measure("1. e4 e5 2. Nf3", text_checks::kRegular, 1);
  // The last argument is the ratio. Glyphs are rounded to whole pixels at each scale, so the
  // widths may differ by 5 percent and the heights by one logical pixel.
  const toolkit::Size two = fonts.measure("1. e4 e5 2. Nf3", text_checks::kRegular, 2);
  EXPECT_NEAR(two.width, one.width, 0.05 * one.width);
  EXPECT_NEAR(two.height, one.height, 1);
}

TEST(SdlCanvasText, DrawsLinesInPlaceInTheirColourAtEachScale) {
  LineConsole console;
  SdlFonts fonts(dataDir(), console);
  for (const double ratio : {1.0, 2.0}) {
    SCOPED_TRACE("ratio " + std::to_string(ratio));
    Target target(fonts, ratio);
    text_checks::expectDrawsLinesInPlace(target.canvas(), target.pixels());
  }
}

TEST(SdlCanvasText, KeepsEachLineWhileItIsDrawnAndLetsItGoAfter) {
  LineConsole console;
  SdlFonts fonts(dataDir(), console);
  Target target(fonts, 1);
  const toolkit::Rect box{0, 0, 200, 20};
  // "gone soon" is drawn in pictures 0 to 2 and then missing from 17 more. The test does not pin
  // down when the cache drops it, only that it has by the end.
  for (int picture = 0; picture < 20; ++picture) {
    target.canvas().drawText("1. e4", box, text_checks::kRegular, 0xFFFFFFFF);
    target.canvas().drawText("1. e4", box, text_checks::kRegular, 0xFF00FF00);  // a tint, not a new line
    target.canvas().drawText("1. e4", box, text_checks::kBold, 0xFFFFFFFF);
    if (picture < 3) target.canvas().drawText("gone soon", box, text_checks::kRegular, 0xFFFFFFFF);
    target.cache().pictureDone();
  }
  // White and green regular text share one entry, since colour is not part of what tells lines
  // apart, and bold has its own.
  EXPECT_EQ(target.cache().size(), 2u) << "one line a weight; the line no longer drawn is let go";
}

class BrokenFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time out of each other's folders.
    dir = std::filesystem::temp_directory_path() / ("brelo-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "assets/fonts");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(BrokenFonts, AreNamedWithTheReasonAndDrawNothing) {
  // Only the bold file is written, so one test covers both failures: the regular file is missing
  // and the bold one is not a font.
  std::ofstream(dir / "assets/fonts/DejaVuSans-Bold.ttf") << "not a font";
  LineConsole console;
  SdlFonts fonts(dir, console);
  ASSERT_EQ(console.lines.size(), 2u);
  // rfind with position 0 asks whether the line starts with this text. The reason after the colon
  // comes from the loader and is left open.
  EXPECT_EQ(console.lines[0].rfind("Cannot load font " + (dir / "assets/fonts/DejaVuSans.ttf").string() + ": ", 0), 0u)
      << console.lines[0];
  EXPECT_EQ(console.lines[1].rfind("Cannot load font " + (dir / "assets/fonts/DejaVuSans-Bold.ttf").string() + ": ", 0),
            0u)
      << console.lines[1];
  Target target(fonts, 1);
  for (const toolkit::Font font : {text_checks::kRegular, text_checks::kBold}) {
    EXPECT_EQ(target.canvas().measureText("e4", font).width, 0);
    // A plain black ground first, so that anything drawText left behind would show up as ink.
    target.canvas().fillRect({0, 0, 200, 60}, 0xFF000000);
    target.canvas().drawText("e4", {0, 0, 200, 60}, font, 0xFFFFFFFF);
    EXPECT_FALSE(text_checks::inkOf(target.pixels()).any());
  }
}

}  // namespace
