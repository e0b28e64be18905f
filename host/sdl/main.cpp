// brelo_chess: opens the game's window, loads the application library from
// the data folder beside this program and runs it until the window closes.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "host/common/app_library.h"
#include "host/common/command_usage.h"
#include "host/common/data_folder.h"
#include "host/sdl/desktop_scale.h"
#include "host/sdl/sdl_platform.h"
#include "host/sdl/window_icon.h"
#include "host/sdl/window_renderer.h"

namespace {

constexpr const char* kTitle = "Brelo Chess";
// The desktop entry's name: desktops match the window to its entry (and
// icon) through the X11 class and the Wayland app id.
constexpr const char* kAppId = "org.brelochess.BreloChess";
constexpr const char* kIconFile = "assets/icons/org.brelochess.BreloChess.png";
constexpr int kLeft = 10, kTop = 10, kWidth = 1280, kHeight = 720;

int fail(const std::string& message) {
  std::fprintf(stderr, "brelo_chess: %s\n", message.c_str());
  return 1;
}

// Window pixels per logical pixel on this desktop.
double displayScale(int display) {
  const bool x11 = SDL_GetCurrentVideoDriver() != nullptr && std::string(SDL_GetCurrentVideoDriver()) == "x11";
  float dpi = 0;
  const bool reported = SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0;
  return desktopScale(x11 ? x11XftDpi() : std::nullopt, std::getenv("GDK_SCALE"),
                      reported ? std::optional<double>(dpi) : std::nullopt);
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before any window: it needs no display.
  if (host::AsksForUsage(argc - 1, argv + 1)) {
    std::fwrite(host::kCommandUsage.data(), 1, host::kCommandUsage.size(), stdout);
    return 0;
  }
  const std::filesystem::path data = dataFolder(argv[0]);

  AppLibrary app;
  std::string error;
  if (!app.load(data / kAppLibraryFile, error)) return fail(error);

  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, kTitle);
  // Set, not defaulted: a value inherited from another SDL program would
  // part the window from its desktop entry.
  setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 1);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 1);
  // A desktop window or nothing: without a display SDL would otherwise fall
  // back to drawing on the console's frame buffer.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail(std::string("cannot start the display: ") + SDL_GetError());
  IMG_Init(IMG_INIT_PNG);

  const double scale = displayScale(0);
  SDL_Window* window = SDL_CreateWindow(kTitle, static_cast<int>(kLeft * scale), static_cast<int>(kTop * scale),
                                        static_cast<int>(kWidth * scale), static_cast<int>(kHeight * scale),
                                        SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) {
    const std::string why = SDL_GetError();
    SDL_Quit();
    return fail("cannot create the window: " + why);
  }
  if (std::string why; !setWindowIcon(window, data / kIconFile, why))
    std::fprintf(stderr, "brelo_chess: no window icon: %s: %s\n", (data / kIconFile).c_str(), why.c_str());
  SDL_Renderer* renderer = createWindowRenderer(window);
  if (renderer == nullptr) {
    const std::string why = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return fail("cannot draw in the window: " + why);
  }

  SdlPlatform::Ending ending = SdlPlatform::Ending::closed;
  {
    SdlPlatform platform(window, renderer, data, scale);
    std::vector<const char*> args(argv + 1, argv + argc);
    args.push_back(nullptr);
    ending = platform.run([&] { return app.entry()(platform, argc - 1, args.data()); });
    if (ending == SdlPlatform::Ending::abandoned) {
      // Closed in the middle of an engine's search: the user asked to go, so
      // the program ends now rather than after the search, once the game
      // asked to be kept is on the disk.
      SDL_HideWindow(window);
      platform.finishFileWrites();
      std::fflush(nullptr);
      std::_Exit(0);
    }
  }

  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  IMG_Quit();
  SDL_Quit();
  return ending == SdlPlatform::Ending::closed ? 0 : 1;
}
