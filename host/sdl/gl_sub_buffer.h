// Puts part of an OpenGL window's back buffer on the screen, where the GLX
// driver can (Mesa's GLX_MESA_copy_sub_buffer). A renderer that never swaps
// keeps its back buffer as drawn, so a paint redraws only where it changed
// and only those pixels go to the screen, as on the software renderer's
// window surface. Window thread only (the renderer's).
#pragma once

#include <SDL.h>

#include "host/common/paint_changes.h"

class GlSubBuffer {
 public:
  // Unusable unless `renderer` draws with OpenGL through GLX on X11 and the
  // driver copies sub-buffers.
  GlSubBuffer(SDL_Window* window, SDL_Renderer* renderer);

  bool usable() const { return copy_ != nullptr; }
  // `rect` of the back buffer, in pixels from the top left, to the screen.
  // The renderer's commands are flushed first. False when the window system
  // refused it: the window's size changed since the renderer last drew.
  bool show(const PixelRect& rect);

 private:
  using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);

  SDL_Renderer* renderer_;
  void* display_ = nullptr;
  unsigned long drawable_ = 0;
  CopySubBuffer copy_ = nullptr;
};
