/*
 * Turns copy and paste into queued jobs that serve() runs in order on the window's thread, with
 * each result handed back through toUi_.
 */
#include "host/sdl/sdl_clipboard.h"

#include <SDL.h>

void SdlClipboard::request(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wakeWindow_();
}

void SdlClipboard::copy(std::string text, std::function<void(const std::string& error)> done) {
  request([this, text = std::move(text), done = std::move(done)] {
    const std::string error = SDL_SetClipboardText(text.c_str()) == 0 ? "" : SDL_GetError();
    toUi_([done, error] { done(error); });
  });
}

void SdlClipboard::paste(std::function<void(std::optional<std::string> text)> done) {
  request([this, done = std::move(done)] {
    std::optional<std::string> text;
    // No text on the clipboard, or a failed read, answers with an empty optional.
    if (SDL_HasClipboardText() == SDL_TRUE) {
      if (char* held = SDL_GetClipboardText()) {
        text = std::string(held);
        SDL_free(held);
      }
    }
    toUi_([done, text] { done(text); });
  });
}

void SdlClipboard::serve() {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taking the whole queue lets jobs run unlocked, so one may make a new request.
    due.swap(jobs_);
  }
  for (const auto& job : due) job();
}
