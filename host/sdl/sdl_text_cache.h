// Lines of text as textures of the window's renderer: each is rendered once
// and kept while pictures keep drawing it, so a repaint that shows the same
// text costs only copies. Lines are white; the canvas tints them. Window
// thread only (the renderer's).
#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <tuple>

#include "host/sdl/sdl_fonts.h"

class SdlTextCache {
 public:
  struct Line {
    SDL_Texture* texture = nullptr;  // nullptr: the line draws nothing
    int width = 0;
    int height = 0;
    unsigned lastPicture = 0;
  };

  SdlTextCache(SDL_Renderer* renderer, SdlFonts& fonts) : renderer_(renderer), fonts_(fonts) {}
  ~SdlTextCache();
  SdlTextCache(const SdlTextCache&) = delete;
  SdlTextCache& operator=(const SdlTextCache&) = delete;

  SdlFonts& fonts() { return fonts_; }
  // `line` (no control characters) at `pixelSize`; nullptr when it draws
  // nothing.
  const Line* line(const std::string& line, toolkit::FontWeight weight, int pixelSize);
  // Counts `line` as drawn in this picture if it is cached.
  void keep(const std::string& line, toolkit::FontWeight weight, int pixelSize);
  // After each picture: lines that the last few pictures did not draw are
  // let go.
  void pictureDone();
  std::size_t size() const { return lines_.size(); }

 private:
  SDL_Renderer* renderer_;
  SdlFonts& fonts_;
  unsigned picture_ = 0;
  std::map<std::tuple<std::string, int, int>, Line> lines_;  // by text, weight, pixel size
};
