// The toolkit's engine: the application library loaded from the project,
// its messenger and the plug-ins registered with it. It runs the
// application's entry once a view gives it a platform.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "host/common/app_library.h"
#include "host/common/ui_task_queue.h"
#include "host/win32/embedding/plugin_registrar.h"
#include "host/win32/embedding/project.h"
#include "toolkit/platform.h"
#include "toolkit/url_launcher.h"

class Engine {
 public:
  explicit Engine(Project project);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Loads the application library; on failure `error` says why.
  bool load(std::string& error);
  // Runs the application's entry on `platform`; false when it refuses.
  bool run(toolkit::Platform& platform);
  // The platform is going away.
  void stop() { platform_ = nullptr; }

  UiTaskQueue& messenger() { return messenger_; }
  PluginRegistrar& registrarForPlugin(const std::string& name);
  // What the application opens web pages with: the registered plug-in's
  // service, or one that can open nothing.
  toolkit::UrlLauncher& urlLauncher() { return links_; }
  // The game sets no text, so new system fonts only need a repaint.
  void reloadSystemFonts();

 private:
  class PluginUrlLauncher : public toolkit::UrlLauncher {
   public:
    explicit PluginUrlLauncher(Engine& engine) : engine_(engine) {}
    void canLaunch(const std::string& url, std::function<void(bool)> done) override;
    void launch(const std::string& url, std::function<void(bool)> done) override;

   private:
    Engine& engine_;
  };

  // Destroyed last: the application's code lives in it.
  AppLibrary library_;
  Project project_;
  UiTaskQueue messenger_;
  toolkit::Platform* platform_ = nullptr;
  std::unique_ptr<toolkit::UrlLauncher> registeredLauncher_;
  std::map<std::string, std::unique_ptr<PluginRegistrar>> registrars_;
  PluginUrlLauncher links_{*this};
};
