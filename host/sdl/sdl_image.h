// A decoded image. Its texture is made on first use by the renderer's thread,
// the one that draws, and released with the image there.
#pragma once

#include <SDL.h>

#include <memory>

#include "toolkit/image.h"

class SdlImage : public toolkit::Image {
 public:
  explicit SdlImage(std::shared_ptr<SDL_Surface> pixels)
      : pixels_(std::move(pixels)), width_(pixels_->w), height_(pixels_->h) {}
  ~SdlImage() override {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  }
  SdlImage(const SdlImage&) = delete;
  SdlImage& operator=(const SdlImage&) = delete;

  int width() const override { return width_; }
  int height() const override { return height_; }

  // The texture on `renderer`, or nullptr when it cannot be made. Only on the
  // renderer's thread; the pixels are let go once they are on it.
  SDL_Texture* texture(SDL_Renderer* renderer) const {
    if (texture_ == nullptr && pixels_) {
      texture_ = SDL_CreateTextureFromSurface(renderer, pixels_.get());
      if (texture_ != nullptr) {
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
      }
      pixels_.reset();
    }
    return texture_;
  }

 private:
  mutable std::shared_ptr<SDL_Surface> pixels_;
  mutable SDL_Texture* texture_ = nullptr;
  int width_;
  int height_;
};
