// The canvas on the window's renderer. Coordinates arrive in logical pixels
// and are multiplied by the pixel ratio, so high-DPI displays draw sharp;
// text is rendered at the pixel size it takes there.
#pragma once

#include <SDL.h>

#include "host/sdl/sdl_text_cache.h"
#include "toolkit/canvas.h"

class SdlCanvas : public toolkit::Canvas {
 public:
  // `text` holds the lines drawn on `renderer`.
  SdlCanvas(SDL_Renderer* renderer, double pixelRatio, SdlTextCache& text)
      : renderer_(renderer), ratio_(pixelRatio), text_(text) {}

  void fillRect(const toolkit::Rect& rect, toolkit::Color color) override;
  void strokeRect(const toolkit::Rect& rect, toolkit::Color color, double strokeWidth) override;
  void drawImage(const toolkit::Image& image, const toolkit::Rect& dest, double alpha) override;
  void drawText(std::string_view text, const toolkit::Rect& box, toolkit::Font font, toolkit::Color color,
                toolkit::TextAlign align) override;
  toolkit::Size measureText(std::string_view text, toolkit::Font font) override;
  // Keeps the line drawText would draw in the cache without drawing it.
  void keepText(std::string_view text, toolkit::Font font);

 private:
  SDL_FRect toPixels(const toolkit::Rect& rect) const;

  SDL_Renderer* renderer_;
  double ratio_;
  SdlTextCache& text_;
};
