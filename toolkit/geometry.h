// Logical-pixel geometry shared by the toolkit and the application.
#pragma once

#include <cstdint>

namespace toolkit {

struct Point {
  double x = 0;
  double y = 0;
};

struct Size {
  double width = 0;
  double height = 0;
};

struct Rect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  static Rect fromLTWH(double left, double top, double width, double height) {
    return {left, top, left + width, top + height};
  }
  double width() const { return right - left; }
  double height() const { return bottom - top; }
  // Edges count as inside.
  bool contains(Point p) const { return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom; }
  bool operator==(const Rect&) const = default;
};

// 32-bit ARGB.
using Color = std::uint32_t;

}  // namespace toolkit
