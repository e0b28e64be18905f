// Opens web addresses with the desktop's opener program ("xdg-open"), run
// directly with the address as its one argument, never through a shell.
// Local pages with a query go through a forwarding page in `pagesFolder`.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "host/common/ui_outlet.h"
#include "host/common/ui_task_queue.h"
#include "host/common/view_forwarding.h"
#include "toolkit/url_launcher.h"

class BrowserLauncher : public toolkit::UrlLauncher {
 public:
  explicit BrowserLauncher(UiTaskQueue& ui, std::string opener = "xdg-open",
                           std::filesystem::path pagesFolder = userPagesFolder())
      : ui_(ui),
        opener_(std::move(opener)),
        pagesFolder_(std::move(pagesFolder)),
        outlet_(std::make_shared<UiOutlet>(ui)) {}
  ~BrowserLauncher() override;
  BrowserLauncher(const BrowserLauncher&) = delete;
  BrowserLauncher& operator=(const BrowserLauncher&) = delete;

  void canLaunch(const std::string& url, std::function<void(bool)> done) override;
  void launch(const std::string& url, std::function<void(bool)> done) override;

  // Only web and file addresses, and only when the opener is installed.
  bool canOpen(const std::string& url) const;

 private:
  UiTaskQueue& ui_;
  std::string opener_;
  std::filesystem::path pagesFolder_;
  // Closed when the launcher goes, since the opener may outlive the game.
  std::shared_ptr<UiOutlet> outlet_;
};
