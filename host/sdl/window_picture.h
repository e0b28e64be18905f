// The window's picture, kept between paints, so that a new paint redraws
// only where it differs from the last one (a sliding piece: the squares it
// crosses). SDL's software renderer draws on the window's own surface,
// which stays as it is, and only the redrawn rectangles go to the window
// system. The OpenGL renderer does the same on its back buffer where the
// driver can put part of it on the screen, and never swaps. Other renderers
// keep nothing between presents, and a target texture would not do: it is
// drawn upside down, so an edge that falls exactly between two pixel rows
// fills the other row. They draw every pixel again, but only for a paint
// that differs from the last one.
// Window thread only (the renderer's).
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "host/common/paint_changes.h"
#include "host/common/paint_recording.h"
#include "host/sdl/gl_sub_buffer.h"
#include "host/sdl/sdl_text_cache.h"

// Redraws `rects` of the current render target with `paint` at `ratio`
// on a target of `width` x `height` pixels: each from black, with the calls
// that reach into it, clipped to it. Leaves the clip off.
void RedrawRects(SDL_Renderer* renderer, SdlTextCache& text, const PaintRecording& paint,
                 const std::vector<PixelRect>& rects, double ratio, int width, int height);

class WindowPicture {
 public:
  WindowPicture(SDL_Window* window, SDL_Renderer* renderer, SdlTextCache& text);
  WindowPicture(const WindowPicture&) = delete;
  WindowPicture& operator=(const WindowPicture&) = delete;

  // Puts `paint` on the window at `ratio` pixels a logical pixel. With
  // `whole` (the window was resized or exposed) every pixel is drawn again.
  void show(std::shared_ptr<const PaintRecording> paint, double ratio, bool whole);
  // Lets go of the last paint: the next one draws every pixel.
  void forget() { drawn_.reset(); }

 private:
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SdlTextCache& text_;
  bool onWindowSurface_ = false;  // SDL's software renderer
  GlSubBuffer subBuffer_;
  // What the kept picture shows.
  std::shared_ptr<const PaintRecording> drawn_;
  double drawnRatio_ = 0;
  int drawnWidth_ = 0;
  int drawnHeight_ = 0;
};
