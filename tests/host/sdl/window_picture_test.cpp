// A picture kept and redrawn only where each paint changed is, pixel for
// pixel, the picture drawn whole: on SDL's software renderer, at three
// pixel ratios, through a piece sliding over squares with their letters, a
// frame, a status image and a panel line that change.
#include "host/sdl/window_picture.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/common/data_folder.h"
#include "host/sdl/sdl_image.h"

namespace {

constexpr int kWidth = 420, kHeight = 260;  // logical pixels
// With 12 steps the status image changes at step 6, the knight lands at step 9, its square turns
// yellow at step 10 and the panel line changes at step 11. The last two changes therefore happen
// while the knight stands still.
constexpr int kSteps = 12;

struct QuietConsole : toolkit::Console {
  void print(const std::string&) override {}
};

std::filesystem::path dataDir() { return programFolder("") / BRELO_TEST_DATA_DIR; }

// Returns null when the file cannot be decoded or converted; Scene::ready() reports that to the
// test before anything is painted.
toolkit::ImagePtr loadImage(const char* file) {
  const std::string path = (dataDir() / "assets" / "images" / file).string();
  SDL_Surface* decoded = IMG_Load(path.c_str());
  if (decoded == nullptr) return nullptr;
  // The conversion makes a surface of its own, so the decoded one is freed at once; the shared
  // pointer frees the converted one with its last owner.
  std::shared_ptr<SDL_Surface> argb(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
  SDL_FreeSurface(decoded);
  return argb ? std::make_shared<SdlImage>(argb) : nullptr;
}

class Scene {
 public:
  Scene()
      : knight_(loadImage("wknight.png")),
        pawn_(loadImage("bpawn.png")),
        yourMove_(loadImage("yourmove.png")),
        thinking_(loadImage("thinking.png")) {}
  bool ready() const { return knight_ && pawn_ && yourMove_ && thinking_; }

  // The board's corner: 4 x 3 squares of 43.5 pixels from (10, 10).
  std::shared_ptr<PaintRecording> paint(int step, toolkit::TextMeasure& measure) const {
    auto p = std::make_shared<PaintRecording>(measure);
    p->fillRect({0, 0, kWidth, kHeight}, 0xFF2F3B40);
    // A fractional side puts square edges between pixels: at ratio 1 the second column starts at
    // 53.5, at ratio 1.5 at 80.25. A changed area rounded the wrong way would show up there.
    const double a = 43.5;
    for (int rank = 0; rank < 3; ++rank)
      for (int file = 0; file < 4; ++file) {
        const toolkit::Rect square = toolkit::Rect::fromLTWH(10 + file * a, 10 + rank * a, a, a);
        const bool light = (rank + file) % 2 == 0;
        // From step 10 the knight's last square turns yellow beneath it, so the square, its letter
        // and the knight all have to be drawn again in this order.
        p->fillRect(square, step >= kSteps - 2 && file == 3 && rank == 2 ? 0xFFF3E17A
                            : light                                      ? 0xFFF0EFCA
                                                                         : 0xFF643D2B);
        if (rank == 2)
          p->drawText(std::string(1, static_cast<char>('a' + file)),
                      toolkit::Rect::fromLTWH(square.left, square.bottom - 9.6, a - 2.2, 9.6),
                      {7.4, toolkit::FontWeight::bold}, light ? 0xFF643D2B : 0xFFF0EFCA, toolkit::TextAlign::right);
        // The pawn lies in the knight's way. At step 6 t is 2/3 and the knight's left edge is 13.1
        // + 87 = 100.1, over the pawn that starts at 100.3.
        if (file == 2 && rank == 1)
          p->drawImage(*pawn_, toolkit::Rect::fromLTWH(square.left + 3.3, square.top + 2.9, 37.1, 37.1), 1);
      }
    // The knight flies from a1's corner to d3's over the steps.
    const double t = std::min(1.0, step / (kSteps - 3.0));
    p->drawImage(*knight_, toolkit::Rect::fromLTWH(13.1 + 3 * a * t, 12.7 + 2 * a * t, 37.7, 37.7), 1);
    // The frame is there at step 0 alone, so step 1 has to repaint a place where something was
    // taken away.
    if (step == 0) p->strokeRect(toolkit::Rect::fromLTWH(13.1, 12.7, 37.7, 37.7), 0xFF0056EB, 3);
    // Both images use the same rectangle, so at step 6 nothing but the image itself tells the two
    // paints apart.
    p->drawImage(step < kSteps / 2 ? *yourMove_ : *thinking_, toolkit::Rect::fromLTWH(200.4, 150.2, 78.3, 78.3), 1);
    p->drawText(step < kSteps - 1 ? "Level 3, about 1000" : "Level 3: thinking, depth 2",
                toolkit::Rect::fromLTWH(290, 20, 120, 15), {11.5, toolkit::FontWeight::regular}, 0xFFFFFFFF,
                toolkit::TextAlign::left);
    return p;
  }

 private:
  toolkit::ImagePtr knight_, pawn_, yourMove_, thinking_;
};

// Reads the whole target as ARGB, 4 bytes to a pixel and no gap between rows. It leaves `target`
// set on the renderer, so callers choose their own target before they draw again.
std::vector<Uint32> pixelsOf(SDL_Renderer* renderer, SDL_Texture* target, int width, int height) {
  std::vector<Uint32> pixels(static_cast<std::size_t>(width) * height);
  SDL_SetRenderTarget(renderer, target);
  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
  return pixels;
}

TEST(WindowPicture, RedrawnWhereItChangedIsThePictureDrawnWhole) {
  // No SDL subsystem is needed: the software renderer draws into a plain surface, without a
  // window.
  ASSERT_EQ(SDL_Init(0), 0);
  IMG_Init(IMG_INIT_PNG);
  QuietConsole console;
  SdlFonts fonts(dataDir(), console);
  for (const double ratio : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE("ratio " + std::to_string(ratio));
    const int width = static_cast<int>(kWidth * ratio), height = static_cast<int>(kHeight * ratio);
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    // Declared after the surface it draws into, so it is destroyed first.
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer(SDL_CreateSoftwareRenderer(surface.get()),
                                                                    SDL_DestroyRenderer);
    ASSERT_NE(renderer, nullptr);
    {
      // The scene's images make their textures on this renderer and go first.
      Scene scene;
      ASSERT_TRUE(scene.ready()) << IMG_GetError();
      SdlTextCache text(renderer.get(), fonts);
      SdlTextMeasure measure(fonts);
      measure.setPixelRatio(ratio);
      auto target = [&] {
        return SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
      };
      // `kept` carries its picture from step to step, while `whole` is redrawn completely each
      // time. A new texture has no defined content, so step 0 must cover all of `kept` for the
      // comparison to hold.
      std::unique_ptr<SDL_Texture, void (*)(SDL_Texture*)> kept(target(), SDL_DestroyTexture),
          whole(target(), SDL_DestroyTexture);
      std::shared_ptr<PaintRecording> shown;
      // Sums the redrawn areas of steps 1 to 11. At ratio 1 the sum must stay below 109200 * 11 /
      // 3 = 400400 pixels.
      long long partial = 0;
      for (int step = 0; step < kSteps; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const std::shared_ptr<PaintRecording> paint = scene.paint(step, measure);
        const std::vector<PixelRect> rects =
            ChangedRegion(shown.get(), *paint, ratio, width, height, DrawnWhole::images);
        SDL_SetRenderTarget(renderer.get(), kept.get());
        RedrawRects(renderer.get(), text, *paint, rects, ratio, width, height);
        SDL_SetRenderTarget(renderer.get(), whole.get());
        // The reference goes through the same function with one rectangle over everything, so a
        // difference points at the choice of rectangles or at drawing clipped to them.
        RedrawRects(renderer.get(), text, *paint, {{0, 0, width, height}}, ratio, width, height);
        const std::vector<Uint32> expected = pixelsOf(renderer.get(), whole.get(), width, height);
        const std::vector<Uint32> got = pixelsOf(renderer.get(), kept.get(), width, height);
        int differing = 0, firstX = -1, firstY = -1;
        // Alpha is masked out and the first difference is remembered: at width 420, index 845 is x
        // 5, y 2.
        for (std::size_t i = 0; i < got.size(); ++i)
          if ((got[i] & 0xFFFFFF) != (expected[i] & 0xFFFFFF) && differing++ == 0) {
            firstX = static_cast<int>(i) % width;
            firstY = static_cast<int>(i) / width;
          }
        EXPECT_EQ(differing, 0) << "first at " << firstX << "," << firstY;
        // `shown` is still null at step 0, which keeps the first, complete drawing out of the sum;
        // it may only be replaced after this line.
        for (const PixelRect& rect : rects) partial += shown ? rect.area() : 0;
        shown = paint;
        text.pictureDone();
      }
      // The slide redrew a small part of the picture, not all of it.
      EXPECT_LT(partial, static_cast<long long>(width) * height * (kSteps - 1) / 3);
    }
  }
  IMG_Quit();
  SDL_Quit();
}

}  // namespace
