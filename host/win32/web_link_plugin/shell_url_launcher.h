// Opens web addresses with the shell (ShellExecuteW), which hands them to
// the user's browser. Only the shared policy's addresses are opened; the
// shell call may block, so it runs off the UI thread. The shell drops the
// query of a local page, so such a page goes through a forwarding page in
// `pagesFolder`.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/common/ui_outlet.h"
#include "host/common/ui_task_queue.h"
#include "host/common/view_forwarding.h"
#include "toolkit/url_launcher.h"

class ShellUrlLauncher : public toolkit::UrlLauncher {
 public:
  // Opens one address; true when the shell took it.
  using Opener = std::function<bool(const std::wstring& address)>;
  static bool openWithShell(const std::wstring& address);

  explicit ShellUrlLauncher(UiTaskQueue& ui, Opener open = openWithShell,
                            std::filesystem::path pagesFolder = userPagesFolder());
  // Waits for openers still running; their answers are dropped.
  ~ShellUrlLauncher() override;
  ShellUrlLauncher(const ShellUrlLauncher&) = delete;
  ShellUrlLauncher& operator=(const ShellUrlLauncher&) = delete;

  void canLaunch(const std::string& url, std::function<void(bool)> done) override;
  void launch(const std::string& url, std::function<void(bool)> done) override;

 private:
  UiTaskQueue& ui_;
  Opener open_;
  std::filesystem::path pagesFolder_;
  std::shared_ptr<UiOutlet> outlet_;
  std::vector<std::thread> openers_;
};
