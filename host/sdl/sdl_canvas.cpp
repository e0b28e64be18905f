#include "host/sdl/sdl_canvas.h"

#include <algorithm>

#include "host/common/stroke_bands.h"
#include "host/sdl/sdl_image.h"

SDL_FRect SdlCanvas::toPixels(const toolkit::Rect& rect) const {
  return {static_cast<float>(rect.left * ratio_), static_cast<float>(rect.top * ratio_),
          static_cast<float>(rect.width() * ratio_), static_cast<float>(rect.height() * ratio_)};
}

void SdlCanvas::fillRect(const toolkit::Rect& rect, toolkit::Color color) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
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
  SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5));
  const SDL_FRect r = toPixels(dest);
  SDL_RenderCopyF(renderer_, texture, nullptr, &r);
}
