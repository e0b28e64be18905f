// The measures of the screen's drawing: how each kind of piece sits in its
// square, how the offsets scale with the square size, and the largest
// square size at which the board, the buttons and the status picture fit a
// window.
#pragma once

#include <cstdint>

namespace geometry {

// A piece's picture: drawn at `scale` of the square, `x0`, `y0` from the
// square's corner at square size 70 (the board's 10-px margin included).
struct PieceLook {
  double scale, x0, y0;
};
// 0 king .. 5 pawn; any other number is taken as the nearest.
const PieceLook& LookOf(std::int64_t type);

// Size factor of the offsets: 1.0 at square size 70.
constexpr double SizeFactor(double a) { return 1.0 - (7.0 - a / 10.0) / 18.0; }

// The board keeps its 10-px margin on every side that meets the window
// (top and left; the bottom in a wide window, the right in an upright
// one), and the seven buttons and the status image lie inside it. Only
// the status slot's lower edge may pass the window's: its pictures leave
// the slot's lower part empty, which the buttons' row or the board's
// margin already covers.
bool LayoutFits(double a, std::int64_t w, std::int64_t h);

// The largest whole square size from 30 to 90 at which everything fits the
// w x h window; 30 when none does.
double FitSquareSize(std::int64_t w, std::int64_t h);

}  // namespace geometry
