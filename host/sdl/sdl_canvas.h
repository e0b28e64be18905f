// The canvas on the window's renderer. Coordinates arrive in logical pixels
// and are multiplied by the pixel ratio, so high-DPI displays draw sharp.
#pragma once

#include <SDL.h>

#include "toolkit/canvas.h"

class SdlCanvas : public toolkit::Canvas {
 public:
  SdlCanvas(SDL_Renderer* renderer, double pixelRatio) : renderer_(renderer), ratio_(pixelRatio) {}

  void fillRect(const toolkit::Rect& rect, toolkit::Color color) override;
  void strokeRect(const toolkit::Rect& rect, toolkit::Color color, double strokeWidth) override;
  void drawImage(const toolkit::Image& image, const toolkit::Rect& dest, double alpha) override;

 private:
  SDL_FRect toPixels(const toolkit::Rect& rect) const;

  SDL_Renderer* renderer_;
  double ratio_;
};
