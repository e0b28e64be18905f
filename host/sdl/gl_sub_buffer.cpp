#include "host/sdl/gl_sub_buffer.h"

#include <SDL_syswm.h>

#include <cstring>
#include <string_view>

namespace {

// Set by the handler while a copy runs; the window thread's alone.
bool refused = false;

int refuse(Display*, XErrorEvent*) {
  refused = true;
  return 0;
}

bool hasExtension(const char* list, std::string_view name) {
  if (list == nullptr) return false;
  for (std::string_view rest = list; !rest.empty();) {
    const std::size_t space = rest.find(' ');
    if (rest.substr(0, space) == name) return true;
    if (space == std::string_view::npos) break;
    rest.remove_prefix(space + 1);
  }
  return false;
}

}  // namespace

GlSubBuffer::GlSubBuffer(SDL_Window* window, SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr || std::strcmp(info.name, "opengl") != 0)
    return;
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return;
  // The renderer's context is current once it has drawn; an EGL context
  // leaves GLX's current context empty.
  SDL_RenderFlush(renderer);
  using CurrentContext = void* (*)();
  using QueryExtensions = const char* (*)(Display*, int);
  auto current = reinterpret_cast<CurrentContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
  auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  if (current == nullptr || query == nullptr || current() == nullptr) return;
  Display* display = wm.info.x11.display;
  if (!hasExtension(query(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer")) return;
  copy_ = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
  display_ = display;
  drawable_ = wm.info.x11.window;
}

bool GlSubBuffer::show(const PixelRect& rect) {
  if (copy_ == nullptr || rect.empty()) return true;
  SDL_RenderFlush(renderer_);
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, nullptr, &height);
  // A copy past the driver's buffer (the window shrank before its event
  // came) is an X error, which would end the program: it is heard here.
  auto* display = static_cast<Display*>(display_);
  XSync(display, False);
  refused = false;
  const XErrorHandler previous = XSetErrorHandler(refuse);
  // GLX counts rows from the bottom.
  copy_(display_, drawable_, rect.left, height - rect.bottom, rect.right - rect.left, rect.bottom - rect.top);
  XSync(display, False);
  XSetErrorHandler(previous);
  return !refused;
}
