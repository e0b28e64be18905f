// Window positions and sizes are given in logical pixels (96 per inch) and
// created in the monitor's physical pixels.
#pragma once

struct WindowPoint {
  int x = 0;
  int y = 0;
};

struct WindowSize {
  int width = 0;
  int height = 0;
};

struct WindowBounds {
  WindowPoint origin;
  WindowSize size;
  bool operator==(const WindowBounds& other) const {
    return origin.x == other.origin.x && origin.y == other.origin.y && size.width == other.size.width &&
           size.height == other.size.height;
  }
};

// Each coordinate times dpi / 96, cut to a whole pixel.
inline WindowBounds scaleToDpi(WindowPoint origin, WindowSize size, unsigned dpi) {
  const double scale = dpi / 96.0;
  const auto scaled = [scale](int value) { return static_cast<int>(value * scale); };
  return {{scaled(origin.x), scaled(origin.y)}, {scaled(size.width), scaled(size.height)}};
}
