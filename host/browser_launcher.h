// Opens web addresses with the desktop's opener program ("xdg-open"), run
// directly with the address as its one argument, never through a shell.
#pragma once

#include <string>

#include "host/ui_task_queue.h"
#include "toolkit/url_launcher.h"

class BrowserLauncher : public toolkit::UrlLauncher {
 public:
  explicit BrowserLauncher(UiTaskQueue& ui, std::string opener = "xdg-open") : ui_(ui), opener_(std::move(opener)) {}

  void canLaunch(const std::string& url, std::function<void(bool)> done) override;
  void launch(const std::string& url, std::function<void(bool)> done) override;

  // Only web and file addresses, and only when the opener is installed.
  bool canOpen(const std::string& url) const;

 private:
  UiTaskQueue& ui_;
  std::string opener_;
};
