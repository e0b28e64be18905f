#include "host/sdl/window_renderer.h"

#include <SDL_syswm.h>

#include <initializer_list>

namespace {

// Mesa's hardware drivers speak DRI3 or DRI2 to the server, NVIDIA's driver
// its own GLX; a server with none of them (Xvfb, a remote display) leaves GL
// to a software rasteriser. Asked on SDL's own connection, so no library is
// loaded and no second connection opened.
bool x11DirectRendering(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(info.info.x11.display, extension, &opcode, &event, &error)) return true;
  }
  return false;
}

SDL_Renderer* softwareRenderer(SDL_Window* window) {
  // The window's pixels go to the server as they are, not through a GL
  // texture, which would load the GL driver after all.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

SDL_Renderer* createWindowRenderer(SDL_Window* window) {
  const char* requested = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool chosenByUser = requested != nullptr && *requested != '\0';
  if (!chosenByUser && !x11DirectRendering(window)) return softwareRenderer(window);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  return renderer != nullptr ? renderer : softwareRenderer(window);
}
