/*
 * Looks lines up by text, weight and pixel size, rendering and uploading them on a miss. Drawing
 * or keeping a line stamps it with the current picture number. pictureDone then advances that
 * number and destroys textures whose stamp lies too far behind, so it belongs after a picture's
 * lines have been stamped.
 */
#include "host/sdl/sdl_text_cache.h"

namespace {

// A line that comes and goes (a blinking word, a list scrolled back and
// forth) is kept over a few pictures.
constexpr unsigned kKeptPictures = 8;

}  // namespace

SdlTextCache::~SdlTextCache() {
  for (auto& [key, line] : lines_)
    if (line.texture != nullptr) SDL_DestroyTexture(line.texture);
}

const SdlTextCache::Line* SdlTextCache::line(const std::string& text, toolkit::FontWeight weight, int pixelSize) {
  auto key = std::make_tuple(text, weight == toolkit::FontWeight::bold ? 1 : 0, pixelSize);
  auto found = lines_.find(key);
  if (found == lines_.end()) {
    Line made;
    if (SDL_Surface* pixels = fonts_.render(text, weight, pixelSize)) {
      made.texture = SDL_CreateTextureFromSurface(renderer_, pixels);
      made.width = pixels->w;
      made.height = pixels->h;
      SDL_FreeSurface(pixels);
      if (made.texture != nullptr) {
        SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
        // Rendered for the pixel grid and drawn on whole pixels.
        SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeNearest);
      }
    }
    // A line that could not be rendered is stored too, with a null texture, so it is not tried
    // again while it is kept.
    found = lines_.emplace(std::move(key), made).first;
  }
  found->second.lastPicture = picture_;
  return found->second.texture != nullptr ? &found->second : nullptr;
}

void SdlTextCache::keep(const std::string& line, toolkit::FontWeight weight, int pixelSize) {
  auto found = lines_.find(std::make_tuple(line, weight == toolkit::FontWeight::bold ? 1 : 0, pixelSize));
  if (found != lines_.end()) found->second.lastPicture = picture_;
}

void SdlTextCache::pictureDone() {
  ++picture_;
  for (auto it = lines_.begin(); it != lines_.end();) {
    // A line last stamped in picture 5 survives at 13 (13 - 5 = 8) and goes at 14. The unsigned
    // difference stays right when the counter wraps.
    if (picture_ - it->second.lastPicture > kKeptPictures) {
      if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
      it = lines_.erase(it);
    } else {
      ++it;
    }
  }
}
