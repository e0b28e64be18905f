// The renderer the window draws with: the one that costs least for the same
// picture. Where the X server offers no direct rendering, OpenGL would be a
// software rasteriser (Mesa's llvmpipe: some 65 MiB of libraries and a
// thread per core) doing what SDL's own software renderer does with a plain
// shared-memory image, smooth scaling and alpha included. So the GL renderer
// is taken only where a hardware driver can be reached.
#pragma once

#include <SDL.h>

// nullptr, with SDL's error set, when no renderer can draw in `window`. A
// renderer named in SDL_RENDER_DRIVER is honoured as SDL honours it.
SDL_Renderer* createWindowRenderer(SDL_Window* window);
