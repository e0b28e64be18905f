// A stand-in for the application library, for the hosts' window tests: it
// paints lines of text in known boxes, colours and alignments on a dark
// ground, a bar under each as wide as the line measures, and prints each
// line's measured size ("line NAME WIDTH HEIGHT", logical pixels) once.
#include <cstdio>
#include <memory>
#include <string>

#include "toolkit/platform.h"

namespace {

struct Line {
  const char* name;
  const char* text;
  toolkit::Rect box;
  toolkit::Font font;
  toolkit::Color color;
  toolkit::TextAlign align;
};

constexpr toolkit::Color kGround = 0xFF202020;
const Line kLines[] = {
    {"left",
     "1. e4 e5 2. Nf3 Nc6",
     {40, 40, 640, 70},
     {20, toolkit::FontWeight::regular},
     0xFFFF3030,
     toolkit::TextAlign::left},
    {"right",
     "Checkmate: Black wins 0-1",
     {40, 100, 640, 130},
     {20, toolkit::FontWeight::bold},
     0xFF30FF30,
     toolkit::TextAlign::right},
    {"centre",
     "Tarvo: +0.85 \xC2\xBD-\xC2\xBD \xE2\x80\xA6",
     {40, 160, 640, 190},
     {20, toolkit::FontWeight::bold},
     0xFF4080FF,
     toolkit::TextAlign::centre},
};

class TextLinesScreen : public toolkit::Screen {
 public:
  explicit TextLinesScreen(toolkit::Platform& platform) : platform_(platform) {}

  void start() override {}
  void dispose() override {}
  void paint(toolkit::Canvas& canvas, toolkit::Size size) override {
    canvas.fillRect({0, 0, size.width, size.height}, kGround);
    for (const Line& line : kLines) {
      const toolkit::Size measured = canvas.measureText(line.text, line.font);
      canvas.drawText(line.text, line.box, line.font, line.color, line.align);
      const double left = line.align == toolkit::TextAlign::left ? line.box.left
                          : line.align == toolkit::TextAlign::centre
                              ? (line.box.left + line.box.right - measured.width) / 2
                              : line.box.right - measured.width;
      canvas.fillRect({left, line.box.bottom + 4, left + measured.width, line.box.bottom + 8}, 0xFFFFFFFF);
      if (!printed_) {
        char report[128];
        std::snprintf(report, sizeof report, "line %s %.2f %.2f", line.name, measured.width, measured.height);
        platform_.console().print(report);
      }
    }
    printed_ = true;
  }
  void tapDown(toolkit::Point) override {}
  void tap(toolkit::Point) override {}

 private:
  toolkit::Platform& platform_;
  bool printed_ = false;
};

}  // namespace

BRELO_APP_EXPORT int brelo_app_main(toolkit::Platform& platform, int, const char* const*) {
  platform.show(std::make_unique<TextLinesScreen>(platform));
  return 0;
}
