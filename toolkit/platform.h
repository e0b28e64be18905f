// What the host offers the application: everything the application needs of
// the windowing system, behind plain C++ interfaces.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "toolkit/asset_bundle.h"
#include "toolkit/clipboard.h"
#include "toolkit/console.h"
#include "toolkit/frame_clock.h"
#include "toolkit/screen.h"
#include "toolkit/url_launcher.h"
#include "toolkit/user_files.h"

namespace toolkit {

class Platform {
 public:
  virtual ~Platform() = default;
  virtual AssetBundle& assets() = 0;
  virtual UrlLauncher& urlLauncher() = 0;
  virtual UserFiles& userFiles() = 0;
  virtual Console& console() = 0;
  virtual Clipboard& clipboard() = 0;
  virtual std::unique_ptr<FrameClock> createFrameClock(std::chrono::milliseconds period) = 0;
  // Puts `screen` on the window as the only page; the platform owns it.
  virtual void show(std::unique_ptr<Screen> screen) = 0;
  // Asks for a repaint of the whole screen later in the current frame.
  virtual void requestRedraw() = 0;
  // From any thread: runs `task` on the UI thread soon, between frames, also
  // while every frame clock rests (it wakes the window's thread for it).
  // Tasks still waiting when the screen is disposed are dropped.
  virtual void post(std::function<void()> task) = 0;
  // Closes the window as the user's close button would: the screen is
  // disposed and the program ends.
  virtual void quit() = 0;
};

// The application library's one exported entry.
using AppEntry = int (*)(Platform& platform, int argc, const char* const* argv);
inline constexpr const char* kAppEntryName = "brelo_app_main";

}  // namespace toolkit

// Exports the entry from the application library, in the form each
// compiler's shared-library format wants; nothing else is exported.
#if defined(_WIN32)
#define BRELO_APP_EXPORT extern "C" __declspec(dllexport)
#else
#define BRELO_APP_EXPORT extern "C" __attribute__((visibility("default")))
#endif
