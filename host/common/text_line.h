// The rules every host's canvas follows for a line of text, so that the
// same text lands on the same spot on each.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/canvas.h"

// `text` with each control character (a line break, a tab) turned into a
// space: a line is drawn as one line on every host.
inline std::string oneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return line;
}

// The top-left corner of a line of `measured` size placed in `box`.
inline toolkit::Point lineOrigin(const toolkit::Rect& box, toolkit::Size measured, toolkit::TextAlign align) {
  const double spare = box.width() - measured.width;
  const double x = align == toolkit::TextAlign::left     ? box.left
                   : align == toolkit::TextAlign::centre ? box.left + spare / 2
                                                         : box.right - measured.width;
  return {x, box.top + (box.height() - measured.height) / 2};
}

// The whole pixel size a font of `size` logical pixels is drawn at, where a
// logical pixel takes `ratio` pixels; 0 when it cannot be drawn at all.
inline int fontPixelSize(double size, double ratio) {
  const double pixels = size * ratio;
  if (!(pixels >= 0.5)) return 0;  // also NaN
  return pixels > 1024 ? 1024 : static_cast<int>(pixels + 0.5);
}
