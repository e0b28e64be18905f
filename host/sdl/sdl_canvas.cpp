/*
 * Draws on the SDL renderer, turning logical rectangles into pixels with ratio_: shapes and images
 * keep fractional edges, while text is snapped to whole pixels. Lines of text come from a cache
 * looked up by text, weight and pixel size, so drawText and keepText must build these alike.
 * Colour and alpha settings stay on the renderer or texture after a call, so the drawing methods
 * set them anew each time.
 */
#include "host/sdl/sdl_canvas.h"

#include <algorithm>
#include <cmath>

#include "host/common/stroke_bands.h"
#include "host/common/text_line.h"
#include "host/sdl/sdl_image.h"

SDL_FRect SdlCanvas::toPixels(const toolkit::Rect& rect) const {
  return {static_cast<float>(rect.left * ratio_), static_cast<float>(rect.top * ratio_),
          static_cast<float>(rect.width() * ratio_), static_cast<float>(rect.height() * ratio_)};
}

void SdlCanvas::fillRect(const toolkit::Rect& rect, toolkit::Color color) {
  // An opaque colour blends to itself: filled plainly, the software
  // renderer writes whole rows instead of mixing each pixel.
  const bool opaque = (color >> 24) == 0xFF;
  SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF, (color >> 24) & 0xFF);
  const SDL_FRect r = toPixels(rect);
  SDL_RenderFillRectF(renderer_, &r);
}

void SdlCanvas::strokeRect(const toolkit::Rect& rect, toolkit::Color color, double strokeWidth) {
  for (const toolkit::Rect& band : strokeBands(rect, strokeWidth)) fillRect(band, color);
}

void SdlCanvas::drawImage(const toolkit::Image& image, const toolkit::Rect& dest, double alpha) {
  const auto* sdlImage = dynamic_cast<const SdlImage*>(&image);
  SDL_Texture* texture = sdlImage != nullptr ? sdlImage->texture(renderer_) : nullptr;
  if (texture == nullptr) return;
  // Adding 0.5 rounds to the nearest step where the cast alone would cut off: an alpha of 0.5
  // gives 128. The clamp keeps the result within what a Uint8 holds.
  SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5));
  const SDL_FRect r = toPixels(dest);
  SDL_RenderCopyF(renderer_, texture, nullptr, &r);
}

toolkit::Size SdlCanvas::measureText(std::string_view text, toolkit::Font font) {
  return text_.fonts().measure(text, font, ratio_);
}

void SdlCanvas::drawText(std::string_view text, const toolkit::Rect& box, toolkit::Font font, toolkit::Color color,
                         toolkit::TextAlign align) {
  const SdlTextCache::Line* line = text_.line(oneLine(text), font.weight, fontPixelSize(font.size, ratio_));
  if (line == nullptr) return;
  const toolkit::Point at = lineOrigin(box, {line->width / ratio_, line->height / ratio_}, align);
  // Whole pixels, as the glyphs were rendered; the box cuts the line off
  // through its source rectangle.
  const int x = static_cast<int>(std::lround(at.x * ratio_)), y = static_cast<int>(std::lround(at.y * ratio_));
  const int left = std::max(x, static_cast<int>(std::lround(box.left * ratio_)));
  const int top = std::max(y, static_cast<int>(std::lround(box.top * ratio_)));
  const int right = std::min(x + line->width, static_cast<int>(std::lround(box.right * ratio_)));
  const int bottom = std::min(y + line->height, static_cast<int>(std::lround(box.bottom * ratio_)));
  if (right <= left || bottom <= top) return;
  const SDL_Rect source{left - x, top - y, right - left, bottom - top};
  const SDL_Rect dest{left, top, right - left, bottom - top};
  // The glyphs are white, so modulation tints them and one cached texture serves every colour.
  SDL_SetTextureColorMod(line->texture, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
  SDL_SetTextureAlphaMod(line->texture, (color >> 24) & 0xFF);
  SDL_RenderCopy(renderer_, line->texture, &source, &dest);
}

void SdlCanvas::keepText(std::string_view text, toolkit::Font font) {
  text_.keep(oneLine(text), font.weight, fontPixelSize(font.size, ratio_));
}
