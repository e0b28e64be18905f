// An image decoded into a texture of the window's renderer.
#pragma once

#include <SDL.h>

#include "toolkit/image.h"

class SdlImage : public toolkit::Image {
 public:
  SdlImage(SDL_Texture* texture, int width, int height) : texture_(texture), width_(width), height_(height) {}
  ~SdlImage() override { SDL_DestroyTexture(texture_); }
  SdlImage(const SdlImage&) = delete;
  SdlImage& operator=(const SdlImage&) = delete;

  int width() const override { return width_; }
  int height() const override { return height_; }
  SDL_Texture* texture() const { return texture_; }

 private:
  SDL_Texture* texture_;
  int width_;
  int height_;
};
