// The toolkit on SDL: one window with a full-window drawing area, its frame
// loop, input and services.
//
// Two threads. The application's UI thread runs everything of the
// application, one thing at a time: its entry, ticks, taps, paints and
// completions; ticks and paints once per displayed frame, as the toolkit
// promises, input and posted work as it comes. The window's thread (the
// caller of run) answers the window system: it draws what the last paint
// recorded, again on every expose, answers pings and passes input on. So a
// frame that holds up the UI thread leaves the window responsive, and the
// game sees the same calls in the same frames as on one thread.
//
// Frames are paced only while the application wants them (a clock runs or a
// repaint is due); otherwise both threads sleep until input, a resize or a
// posted task (an image, a page opened, an engine's answer) comes.
#pragma once

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "host/common/host_platform.h"
#include "host/common/host_user_files.h"
#include "host/common/paint_recording.h"
#include "host/common/ui_task_queue.h"
#include "host/sdl/browser_launcher.h"
#include "host/sdl/sdl_asset_bundle.h"
#include "host/sdl/sdl_clipboard.h"
#include "host/sdl/sdl_fonts.h"
#include "host/sdl/sdl_text_cache.h"
#include "host/sdl/shortcut_text.h"
#include "host/sdl/window_picture.h"

class SdlPlatform : public HostPlatform {
 public:
  // `dpiScale` maps logical pixels to window pixels.
  SdlPlatform(SDL_Window* window, SDL_Renderer* renderer, std::filesystem::path dataDir, double dpiScale);
  // After run has come back with anything but `abandoned`.
  ~SdlPlatform() override;

  toolkit::AssetBundle& assets() override { return *assets_; }
  toolkit::UrlLauncher& urlLauncher() override { return launcher_; }
  toolkit::UserFiles& userFiles() override { return files_; }
  toolkit::Clipboard& clipboard() override { return clipboard_; }
  void post(std::function<void()> task) override { ui_.post(std::move(task)); }
  void quit() override;

  enum class Ending {
    closed,     // the window was closed
    appFailed,  // the application's entry returned an error
    abandoned,  // the window was closed during a long frame, which still runs
  };
  // Runs `entry` and then the frames on the UI thread, and the window on the
  // calling thread, until the window is closed. The window is shown once the
  // first frame has been drawn. After `abandoned` the caller ends the
  // program at once, without destroying this platform.
  Ending run(std::function<int()> entry);
  // From the window's thread too: waits for the kept game's pending writes.
  void finishFileWrites() { files_.finishWrites(); }

 private:
  // UI thread.
  void uiLoop(const std::function<int()>& entry);
  void frame();
  // Tells the window's thread whether to pace frames, waking it when it
  // should start.
  void publishWants();
  // Any thread: a task waits in ui_.
  void noteTask();
  // Window thread.
  void handle(const SDL_Event& event);
  // Puts `paint` on the window; `whole` draws every pixel, not only
  // those that differ from the last paint drawn.
  void draw(const std::shared_ptr<const PaintRecording>& paint, bool whole);
  void noteWindowSize();
  void wakeWindow();
  toolkit::Point toLogical(int x, int y) const;

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  double dpiScale_;
  std::chrono::microseconds framePeriod_{16667};
  Uint32 wakeEvent_;
  // Shared by the two threads. Declared before the queue and the services,
  // so that it outlives them: their threads (the file writes, an opener
  // being waited for) wake the window through noteTask until the services
  // are gone.
  std::mutex mutex_;
  std::condition_variable changed_;
  bool frameDue_ = false;
  bool tasksWaiting_ = false;
  bool uiWantsFrames_ = true;
  bool stopping_ = false;
  bool uiDone_ = false;
  int entryResult_ = 0;
  toolkit::Size logicalSize_;
  double pixelRatio_ = 1.0;  // pixels a logical pixel takes
  std::shared_ptr<const PaintRecording> latestPaint_;

  UiTaskQueue ui_;
  std::unique_ptr<SdlAssetBundle> assets_;
  BrowserLauncher launcher_;
  HostUserFiles files_;
  SdlClipboard clipboard_{[this] { wakeWindow(); }, [this](std::function<void()> task) { post(std::move(task)); }};
  SdlFonts fonts_;
  SdlTextMeasure uiText_;   // UI thread
  SdlTextCache textCache_;  // window thread
  WindowPicture picture_;   // window thread

  // Window thread only.
  std::shared_ptr<const PaintRecording> shownPaint_;
  bool shown_ = false;
  bool quit_ = false;
  ShortcutText shortcutText_;
  toolkit::Size minimumSize_;     // the screen's, guarded by mutex_
  toolkit::Size appliedMinimum_;  // the window's; on the window thread
  std::thread uiThread_;
};
