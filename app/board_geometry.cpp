#include "app/board_geometry.h"

#include <algorithm>
#include <array>

namespace geometry {

namespace {
constexpr std::array<PieceLook, 6> kPieceLooks = {{
    {1.0, 10, 10},   // king
    {1.0, 10, 10},   // queen
    {0.8, 17, 19},   // rook
    {0.85, 16, 16},  // bishop
    {0.83, 16, 18},  // knight
    {0.7, 20, 22},   // pawn
}};
}  // namespace

const PieceLook& LookOf(std::int64_t type) {
  return kPieceLooks[static_cast<std::size_t>(std::clamp<std::int64_t>(type, 0, 5))];
}

// The rectangles are those of myPainter: board from (10, 10), buttons at
// slot x a plus 4r, 1.2a square, the status slot at 7a (upright) or 8a
// (wide) less 2r, 1.8a wide.
bool LayoutFits(double a, std::int64_t w, std::int64_t h) {
  const double r = SizeFactor(a);
  const double W = static_cast<double>(w);
  const double H = static_cast<double>(h);
  const double board = 10 + 8 * a + 10;
  const double buttonsAcross = 8 * a + 4 * r + 1.2 * a;  // the row's bottom, the column's right edge
  const double buttonsAlong = 6 * a + 4 * r + 1.2 * a;   // the last button's far edge
  if (w <= h) return board <= W && buttonsAcross <= H && buttonsAlong <= W && 7 * a - 2 * r + 1.8 * a <= W;
  return board <= H && buttonsAcross <= W && buttonsAlong <= H && 8 * a - 2 * r + 1.8 * a <= W;
}

double FitSquareSize(std::int64_t w, std::int64_t h) {
  for (double a = 90; a > 30; --a)
    if (LayoutFits(a, w, h)) return a;
  return 30;
}

}  // namespace geometry
