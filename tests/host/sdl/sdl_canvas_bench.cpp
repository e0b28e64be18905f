// What text costs the SDL canvas: a side panel's repaint of 40 lines when
// the lines are the ones drawn before (kept as textures) and when every line
// is new, and the measuring that lays a line out.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "host/common/data_folder.h"
#include "host/sdl/sdl_canvas.h"

namespace {

// Each benchmark sets up one Panel outside the timed loop: a software renderer on a surface in
// memory, with its own fonts, text cache and canvas. The two repaint benchmarks send the same
// number of lines through Panel::repaint and differ in whether the text comes back from one
// picture to the next, so comparing them shows what the cache saves. The third only measures a
// line and draws nothing.
class QuietConsole : public toolkit::Console {
 public:
  void print(const std::string&) override {}
};

// moveLines(41) runs from "41. Nf3 Nc6" to "80. Nf3 Nc6", so calls whose numbers are 40 apart
// share no line.
std::vector<std::string> moveLines(int first) {
  std::vector<std::string> lines;
  for (int i = 0; i < 40; ++i) lines.push_back(std::to_string(first + i) + ". Nf3 Nc6");
  return lines;
}

struct Panel {
  explicit Panel(double ratio)
      : fonts(programFolder("") / BRELO_TEST_DATA_DIR, console),
        surface(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(300 * ratio), static_cast<int>(720 * ratio), 32,
                                               SDL_PIXELFORMAT_ARGB8888),
                SDL_FreeSurface),
        renderer(SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer),
        cache(renderer.get(), fonts),
        canvas(renderer.get(), ratio, cache) {}

  void repaint(const std::vector<std::string>& lines) {
    toolkit::Canvas& c = canvas;
    c.fillRect({0, 0, 300, 720}, 0xFF2F3B40);
    double top = 0;
    for (const std::string& line : lines) {
      c.drawText(line, {8, top, 292, top + 18}, {14, toolkit::FontWeight::regular}, 0xFFFFFFFF);
      // 40 lines of 18 fill exactly the 720 of the panel's height.
      top += 18;
    }
    // SDL may queue draw calls; flushing makes their cost fall inside the timed repaint.
    SDL_RenderFlush(renderer.get());
    cache.pictureDone();
  }

  // The order counts: each member is built from ones above it, and destruction runs the other way,
  // so the renderer goes before its surface.
  QuietConsole console;
  SdlFonts fonts;
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface;
  std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer;
  SdlTextCache cache;
  SdlCanvas canvas;
};

void PanelRepaintSameLines(benchmark::State& state) {
  Panel panel(static_cast<double>(state.range(0)));
  const std::vector<std::string> lines = moveLines(1);
  for (auto _ : state) panel.repaint(lines);
}
BENCHMARK(PanelRepaintSameLines)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void PanelRepaintNewLines(benchmark::State& state) {
  Panel panel(static_cast<double>(state.range(0)));
  int first = 1;
  // The first picture starts at 41 and the next at 81. Building the strings is timed here too,
  // unlike in the benchmark above.
  for (auto _ : state) panel.repaint(moveLines(first += 40));
}
BENCHMARK(PanelRepaintNewLines)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void MeasureLine(benchmark::State& state) {
  Panel panel(1);
  toolkit::Canvas& c = panel.canvas;
  for (auto _ : state)
    benchmark::DoNotOptimize(c.measureText("12. Nf3 Nc6 13. O-O Be7", {14, toolkit::FontWeight::regular}));
}
BENCHMARK(MeasureLine);

}  // namespace

BENCHMARK_MAIN();
