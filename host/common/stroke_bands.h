// An outline drawn as four filled bands centred on the rectangle's edges,
// so that every canvas strokes alike and corners are not painted twice.
#pragma once

#include <array>

#include "toolkit/geometry.h"

inline std::array<toolkit::Rect, 4> strokeBands(const toolkit::Rect& rect, double strokeWidth) {
  const double h = strokeWidth / 2;
  const double l = rect.left - h, t = rect.top - h, r = rect.right + h, b = rect.bottom + h;
  return {{{l, t, r, t + strokeWidth},
           {l, b - strokeWidth, r, b},
           {l, t + strokeWidth, l + strokeWidth, b - strokeWidth},
           {r - strokeWidth, t + strokeWidth, r, b - strokeWidth}}};
}
