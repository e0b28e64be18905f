// What a plug-in gets from the engine: the messenger that carries its
// answers back to the UI thread, and the place to offer its service.
#pragma once

#include <memory>

#include "host/common/ui_task_queue.h"
#include "toolkit/url_launcher.h"

class PluginRegistrar {
 public:
  PluginRegistrar(UiTaskQueue& messenger, std::unique_ptr<toolkit::UrlLauncher>& urlLauncher)
      : messenger_(messenger), urlLauncher_(urlLauncher) {}

  UiTaskQueue& messenger() { return messenger_; }
  // The service that opens web pages for the application.
  void setUrlLauncher(std::unique_ptr<toolkit::UrlLauncher> launcher) { urlLauncher_ = std::move(launcher); }

 private:
  UiTaskQueue& messenger_;
  std::unique_ptr<toolkit::UrlLauncher>& urlLauncher_;
};
